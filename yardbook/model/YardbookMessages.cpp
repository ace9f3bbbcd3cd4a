/*
 * Holds the built-in text of every message id and fills a notice's values into it. A file-local
 * table of rows, each pairing a Msg with its MessageEntry, is checked at compile time to list
 * every id once and in the order of the enumeration. That check lets Entry reach an id's row by
 * using the id's numeric value as the index. BuiltInText looks up the entry of a notice through
 * Entry and copies its text, putting the notice's first and second value where %1 and %2 stand.
 */
#include "YardbookMessages.h"

#include <cstddef>

namespace yardbook {
namespace {

// Carries the id beside the entry only so that InOrder can compare each row's id with its index;
// Entry hands out just the entry.
struct Row {
    Msg id;
    MessageEntry entry;
};

// Short names for the three kinds, so that each row of the table fits on a line; they hold the
// same values as BuiltIn's enumerators.
constexpr BuiltIn kError = BuiltIn::Error;
constexpr BuiltIn kWarning = BuiltIn::Warning;
constexpr BuiltIn kConfirmation = BuiltIn::Confirmation;

// In the order of the enumeration; Entry() checks that each row stands at
// the place of its id.
constexpr Row kTable[] = {
    {Msg::FileMissing, {2, kError, "Не знайдено файл %1."}},
    {Msg::SaveNoFileName, {5, kError, "Помилка при збережені даних по станції %1. Не задане ім'я XML файлу."}},
    {Msg::SaveFailed, {6, kError, "Помилка при збережені даних по станції %1."}},
    {Msg::TagNotCreated, {7, kError, "Помилка при створенні тега %1 у XML документі станції."}},
    {Msg::TagMissing, {8, kError, "Не знайдено тега %1 у XML документі станції."}},
    {Msg::TagNotAdded, {9, kError, "Помилка при додаванні тега %1 у XML документ станції."}},
    {Msg::AttributeNotCreated, {10, kError, "Помилка при створенні атрибута %1 тега %2 у XML документі станції."}},
    {Msg::ConventionalSystemMissing,
     {11, kError, "Не знайдено тега умовної паркової системи у XML документ станції."}},
    {Msg::ParkCodeTaken, {12, kError, "Парк з кодом %1 у даній парковій системі вже існує."}},
    {Msg::ChangeNotSaved, {15, kError, "Помилка при збережені змін у XML документ станції."}},
    {Msg::EditedObjectMissing,
     {16, kError,
      "Помилка при збережені змін. Не знайдено об'єкт для якого зберігаються дані у XML документ станції."}},
    {Msg::TrackToSaveMissing,
     {16, kError,
      "Помилка при збережені змін.||Не знайдено об'єкт для якого зберігаються дані у XML документ станції."}},
    {Msg::MoveUpFailed, {17, kError, "Помилка при переміщені об'єкта вгору."}},
    {Msg::MoveDownFailed, {18, kError, "Помилка при переміщені об'єкта вниз."}},
    {Msg::ConfirmDeleteParkSystem,
     {19, kConfirmation,
      "Видаляється паркова система \"%1\".\nПри видалені паркової системи буде видалена уся інформація про неї з "
      "пунктів ТРА.\n\n Ви дійсно бажаєте видалити вибрану паркову систему?"}},
    {Msg::ConfirmDeletePark,
     {20, kConfirmation,
      "Видаляється парк \"%1\".\nПри видалені парка будуть видалені також усі його колії.\nКрім цього буде "
      "видалена уся інформація про ці об'єкти з пунктів ТРА.\n\n Ви дійсно бажаєте видалити вибраний парк?"}},
    {Msg::ParkNotEditable, {21, kError, "Помилка при редагувані властивостей парку \"%1\" ."}},
    {Msg::ParkSystemNotEditable, {22, kError, "Помилка при редагувані властивостей системи парків \"%1\" ."}},
    {Msg::ParkWithoutName, {23, kError, "Помилка при додаванні нового парку. Не задана назва парку."}},
    {Msg::ParkSystemWithoutName,
     {24, kError, "Помилка при додаванні нової системи парків.||Не задана назва системи парків."}},
    {Msg::ParkWithoutParent,
     {25, kError, "Помилка при додаванні нового парку.||Не визначений об'єкт до якого додається новий парк."}},
    {Msg::NoFreeParkCode,
     {27, kError, "Помилка при додаванні нового парку.||Не вдалося отримати унікальний код для нового парку."}},
    {Msg::NoFreeParkSystemCode,
     {28, kError,
      "Помилка при додаванні нової системи парків.||Не вдалося отримати унікальний код для нової системи парків."}},
    {Msg::ParkNameTaken, {29, kWarning, "Збереження змін неможливе.||Парк з ім'ям \"%1\" вже існує."}},
    {Msg::ParkSystemNameTaken,
     {30, kWarning, "Збереження змін неможливе.||Система парків з ім'ям \"%1\" вже існує."}},
    {Msg::ConfirmDeleteTrack,
     {31, kConfirmation,
      "Видаляється колія \"%1\".\nПри видалені колії будуть видалені також усі пов'язані з нею данні.||Крім "
      "цього буде видалена уся інформація про цю колію з пунктів ТРА.\n\n Ви дійсно бажаєте видалити вибрану "
      "колію?"}},
    {Msg::NoFreeTrackCode,
     {32, kError, "Помилка при додаванні нової колії.||Не вдалося отримати унікальний код для нової колії."}},
    {Msg::TrackCodeTaken, {33, kError, "Колія з кодом %1 вже існує."}},
    {Msg::TrackWithoutParent,
     {34, kError, "Помилка при додаванні нової колії.||Не визначений об'єкт до якого додається нова колія."}},
    {Msg::TrackNumberTakenInPark, {35, kError, "Збереження змін неможливе.||Колія з номером %1 вже існує."}},
    {Msg::TrackNumberTaken, {36, kError, "Збереження змін неможливе.||Колія з номером %1 вже існує."}},
    {Msg::NoStationCode, {37, kError, "Неможливо відкрити XML документ станції.||Не задана ЄСР станції."}},
    {Msg::TrackNotSaved, {38, kError, "Помилка при збереженні даних по колії '%1'."}},
    {Msg::TrackParkMissing,
     {39, kError, "Помилка при видаленні колії '%1'.||Не знайдено парку, до якого належить колія."}},
    {Msg::TrackToDeleteMissing,
     {40, kError, "Помилка при видаленні колії '%1'.|||В документі станції така колія не знайдена"}},
    {Msg::TrackToEditMissing,
     {42, kError,
      "Помилка при редагуванні властивостей колії '%1'.||Не знайдено об'єкту колії в XML документі станції."}},
    {Msg::ObjectNotDeleted, {44, kError, "Помилка при видаленні об'єкту '%1' з XML документу станції."}},
    {Msg::NoStationDocument, {45, kError, "Не заданий XML документ станції."}},
    {Msg::LockedByOther,
     {46, kError,
      "Файл обраного роздільного пункту ||в поточний момент заблокований іншим редактором.||Закройте всі "
      "редактори Стелвар та повторіть спробу."}},
    {Msg::LockNotSet, {47, kError, "Помилка встановлення ознаки блокування файлу обраного роздільного пункту."}},
    {Msg::LockNotCleared, {48, kError, "Помилка зняття ознаки блокування файлу обраного роздільного пункту."}},
    {Msg::DateNotSet,
     {49, kError, "Помилка встановлення дати останнього оновлення  файлу обраного роздільного пункту."}},
    {Msg::ParkSystemHasParks,
     {52, kWarning,
      "Вибрана для видалення паркова система \"%1\" має парки%2.\n\nДля видалення цієї паркової системи треба "
      "спочатку видалити усі її парки."}},
    {Msg::ConfirmDeleteParkSystemAct,
     {53, kConfirmation,
      "Паркова система \"%1\" має власний ТРА.\nПри видаленні паркової системи її ТРА також буде видалено.\n\n Ви "
      "дійсно бажаєте видалити вибрану паркову систему?"}},
    {Msg::ConfirmDeleteParkAct,
     {54, kConfirmation,
      "Парк \"%1\"  має власний ТРА.\nПри видаленні парка його ТРА також буде видалено.\n\n Ви дійсно бажаєте "
      "видалити вибраний парк?"}},
};

// True only if row i holds id i for every row and the row count equals the last enumerator plus
// one, so every id from FileMissing to ConfirmDeleteParkAct indexes its own row. The bound names
// ConfirmDeleteParkAct as the last id: a new id added after it needs its row appended and must
// take its place here, or Entry would index past the table. Two rows may share a message number
// (16 appears twice); only the ids must be in order.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        if (static_cast<std::size_t>(kTable[i].id) != i) return false;
    return std::size(kTable) == static_cast<std::size_t>(Msg::ConfirmDeleteParkAct) + 1;
}
// Evaluated at compile time: a row added, dropped or swapped stops the build rather than showing a
// wrong text at run time.
static_assert(InOrder(), "one row per message id, in the order of the enumeration");

}  // namespace

// Indexes the table by the id's numeric value with no range check; the static_assert above makes
// that correct for each declared id, while an id cast from an out-of-range integer reads past the
// table.
const MessageEntry& Entry(Msg id) { return kTable[static_cast<std::size_t>(id)].entry; }

// Builds a new string and leaves the table's literal as it is. For TrackCodeTaken with text1 "7",
// "Колія з кодом %1 вже існує." becomes "Колія з кодом 7 вже існує.".
std::string BuiltInText(const Notice& notice) {
    const std::string_view text = Entry(notice.id).builtIn;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only %1 and %2 are placeholders: a "%" before any other character, or as the last
        // character, is copied as it stands; "||" and "\n" pass through unchanged.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            // An empty value drops the placeholder, so message 6 with no station name reads "...по
            // станції .".
            out += text[i + 1] == '1' ? notice.text1 : notice.text2;
            // Steps past the digit so that it is not copied after the value.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace yardbook

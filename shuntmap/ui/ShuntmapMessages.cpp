/*
 * Defines the built-in wordings the header declares and the functions that turn a start outcome or
 * an operation's result into at most one message box. TellStart and both TellResult overloads hand
 * back what they were given, so a caller can show and test a result in one expression, as
 * RunShuntmap does.
 */
#include "ShuntmapMessages.h"

namespace shuntmap {

const MessageInfo kLockedMessage{
    "Завершення роботи редактора маневрових районів...",
    "Файл обраного роздільного пункту ||в поточний момент заблокований іншим редактором.||"
    "Закройте всі редактори Стелвар та повторіть спробу.",
    16};
const MessageInfo kDeleteAreaMessage{
    "Видалення об'єкта ...",
    "Ви збираєтеся видалити об'єкт. Якщо цей об'єкт містить підлеглі об'єкти, всі вони також будуть видалені. "
    "Продовжити видаленння?",
    36};
// The same title and wording as the area message, only broken into lines.
const MessageInfo kDeleteGroupMessage{"Видалення об'єкта ...",
                                      "Ви збираєтеся видалити об'єкт.\nЯкщо цей об'єкт містить підлеглі об'єкти,\n"
                                      "всі вони також будуть видалені.\nПродовжити видаленння?",
                                      36};
const MessageInfo kNumberTakenMessage{"Збереження об'єкта ...",
                                      "Маневровий район з таким номером вже їснує.\nЗмініть номер району.", 48};
const MessageInfo kNoTrackMessage{"Збереження об'єкта ...", "Виберіть колії парка (станції).", 48};

StartResult TellStart(CShuntmapApp& app, const CShuntmapDoc& doc, const StartOutcome& outcome) {
    switch (outcome.result) {
        case StartResult::Ready: break;
        case StartResult::MissingFile:
            // The missing file's name is joined into the text at run time, so this message has no
            // fixed constant like the others.
            app.ShowBuiltInText({"Завершення роботи редактора...",
                                 "Редактор не може почати роботу.\nНе знайдено файла " + outcome.missingFile + ".", 16});
            break;
        case StartResult::Locked: app.ShowFormMessage(kMainForm, 21, kLockedMessage); break;
        case StartResult::Failed: app.ShowServiceError(doc.LastError()); break;
    }
    return outcome.result;
}

Result TellResult(CShuntmapApp& app, const CShuntmapDoc& doc, Result result) {
    switch (result) {
        // Every enumerator is listed and there is no default, so a new Result value can draw a
        // compiler warning here instead of silently showing nothing.
        case Result::NoStation:
        case Result::SaveFailed: app.ShowServiceError(doc.LastError()); break;
        case Result::Done:
        case Result::NumberTaken:
        case Result::InvalidNumber:
        case Result::NoTrack:
        case Result::NotFound: break;
    }
    return result;
}

CloseResult TellResult(CShuntmapApp& app, const CShuntmapDoc& doc, CloseResult result) {
    if (result == CloseResult::NotWritten) app.ShowServiceError(doc.LastError());
    return result;
}

}  // namespace shuntmap

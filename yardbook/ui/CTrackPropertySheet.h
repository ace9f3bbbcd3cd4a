// The track property sheet: every characteristic of one track on three
// pages (main characteristics, purpose by kind of operation, other
// characteristics), opened modally on a copy of the caller's record.
//
// A page is built when it is first shown and writes its fields back into the
// record at OK only when it has been shown; the two descent-direction buttons
// of the third page write theirs at once. Cancel drops everything. The
// controls carry their resource numbers as object names ("1052").
#pragma once

#include "CTrackInfo.h"
#include "CYardbookApp.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace yardbook::ui {

class CTrackPage;

class CTrackPropertySheet : public QDialog {
    Q_OBJECT
public:
    // `exec` runs the descent-direction dialog (tests answer it there).
    CTrackPropertySheet(CYardbookApp& app, const QString& caption, const CTrackInfo& record,
                        std::function<int(QDialog&)> exec, QWidget* parent = nullptr);
    ~CTrackPropertySheet() override;

    // The working record: after OK, what the caller takes.
    const CTrackInfo& Record() const { return m_record; }
    CTrackInfo& Record() { return m_record; }
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* OkButton() const { return m_ok; }
    // Whether page `index` (0 to 2) has been shown.
    bool PageShown(int index) const;

    void accept() override;

    // The descent direction as the third page shows it: the side text for no
    // adjacent station, else the station's name from the peregon list ("" when
    // it has none, "---" when there is no list).
    static std::string DescentText(CYardbookApp& app, int peregonCode, const std::string& side);

private:
    void ShowPage(int index);
    void UpdateOk();

    CYardbookApp& m_app;
    CTrackInfo m_record;
    std::function<int(QDialog&)> m_exec;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::array<CTrackPage*, 3> m_pages{};  // owned by their tab containers
    friend class CTrackPage;
    friend class CTrackMainPage;
    friend class CTrackCharPage;
    friend class CTrackOtherPage;
};

}  // namespace yardbook::ui

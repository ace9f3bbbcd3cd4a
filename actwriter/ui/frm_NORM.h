// The import of securing norms into the table of item 031000 (ДУ-41) or
// 270000 (ДУ-41а): the tracks that have stored calculations, ticked by the
// user, turned into rows by the installed transforms and inserted after
// the table window's current row.
#pragma once

#include "FormTexts.h"

#include <QDialog>

#include <string>

class QPushButton;
class QTreeWidget;
class frm_TABLE;

namespace actwriter {
// The rows made for one track ("STATION_TRACK/CONVERT_FROM_RNZ_TO_TRA_" +
// language code with v_TRACK_CODE_REF), inserted after the current row of
// `table`; returns how many. The table's limits are not consulted.
int ImportTrackNorms(frm_TABLE& table, const std::string& trackCode);
}  // namespace actwriter

class frm_NORM : public QDialog {
    Q_OBJECT
public:
    explicit frm_NORM(frm_TABLE& table, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tv; }
    QPushButton* OkButton() const { return m_ok; }
    // Asks (message 1), imports the ticked tracks in tree order, tells the
    // count (message 2) and closes; stays open when the answer is No.
    void Accept();
    int Imported() const { return m_imported; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetOk();

    vandrel::FormScope m_form{"frm_NORM"};
    frm_TABLE& m_table;
    QTreeWidget* m_tv;
    QPushButton* m_ok;
    int m_imported = 0;
};

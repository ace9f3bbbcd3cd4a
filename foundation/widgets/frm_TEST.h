// The analysis window: a tree of sections with the errors found in each, and
// the counts of all, critical and non-critical findings in the status bar.
// Stationdesk analyses a station document with it, Actwriter one act.
#pragma once

#include "FormTexts.h"
#include "Xml.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace vandrel {

class frm_TEST : public QDialog {
    Q_OBJECT
public:
    // The caption is the language file's followed by `captionSuffix`.
    explicit frm_TEST(const std::string& captionSuffix, QWidget* parent = nullptr);

    // Builds the tree from the catalogue `s_dot` and the findings in `v_src`;
    // the caller then opens the window with exec().
    void show_RESULTs(const std::string& s_dot, xmlDocPtr v_src);

    QTreeWidget* Tree() const { return m_tv; }
    StatusBar* Status() const { return m_stb; }
    QTreeWidgetItem* Node(const QString& key) const;

private:
    FormScope m_form{"frm_TEST"};
    QTreeWidget* m_tv;
    StatusBar* m_stb;
};

}  // namespace vandrel

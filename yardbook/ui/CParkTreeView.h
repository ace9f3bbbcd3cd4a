// The park tree: the station, its park systems and their parks, with the
// commands that add, edit, delete and move them. Built once per run from the
// document and afterwards changed item by item by its own commands, which
// hold it equal to the document.
#pragma once

#include "ViewContext.h"

#include <QTreeWidget>

namespace yardbook::ui {

class CParkTreeView : public QTreeWidget, public CCommandView {
    Q_OBJECT
public:
    CParkTreeView(ViewContext& context, QWidget* parent = nullptr);

    // Builds the tree from the open station and restores the remembered selection.
    void Build();

    bool Handles(int command) const override;
    bool IsEnabled(int command) const override;
    void Run(int command) override;

    static TreeObjInfo InfoOf(const QTreeWidgetItem* item);
    // The item of the station, of park system `system`, or of park `park` under
    // it (system 0: directly under the station); null when not shown.
    QTreeWidgetItem* FindItem(int system, int park = 0) const;
    // The menu of the add button's arrow.
    QMenu* AddMenu(QWidget* parent);

signals:
    // The selection or a shown name changed: the track list follows.
    void documentChanged();
    void commandsChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter edits, Insert adds, Delete deletes, Ctrl+Up and Ctrl+Down move.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* NewItem(const QString& text, TreeObjInfo info, int normal, int selected);
    void InsertParks(QTreeWidgetItem* parent, xmlNodePtr system);
    void RestoreSelection();
    void OnSelected(QTreeWidgetItem* item);
    TreeObjInfo ParentInfo(const QTreeWidgetItem* item) const;
    xmlNodePtr ElementOf(const QTreeWidgetItem* item) const;
    void AddParkSystem();
    void AddPark();
    void Edit();
    void Delete();
    void Move(bool up);

    ViewContext& m_context;
};

// The item data of the two views.
void SetInfo(QTreeWidgetItem* item, TreeObjInfo info);

}  // namespace yardbook::ui

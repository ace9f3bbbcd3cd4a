// The track list: the tracks of the park selected in the park tree (of the
// conventional park for the station) under one root item, with the commands
// that add, edit, delete and move tracks and start the calculator.
#pragma once

#include "ViewContext.h"

#include <QTreeWidget>

#include <functional>

namespace yardbook::ui {

class CTrackListView : public QTreeWidget, public CCommandView {
    Q_OBJECT
public:
    CTrackListView(ViewContext& context, QWidget* parent = nullptr);

    // Rebuilt from the current object of the tree; restores the remembered
    // track when the tree asked for it.
    void Rebuild();
    // The item of a track takes its text and icon from the track list again;
    // false when the list has no such track.
    bool RefreshItem(QTreeWidgetItem* item);
    QTreeWidgetItem* Root() const { return topLevelItem(0); }
    QTreeWidgetItem* TrackItem(int code) const;

    bool Handles(int command) const override;
    bool IsEnabled(int command) const override;
    void Run(int command) override;

    // Runs the calculator for a track (the main window's part).
    std::function<void(QTreeWidgetItem*)> calculate;

signals:
    void commandsChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter edits, Insert adds, Delete deletes, Ctrl+Up and Ctrl+Down move.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSelected(QTreeWidgetItem* item);
    vandrel::SharedDoc TrackList(int parkCode) const;
    void AddTrack();
    void EditTrack();
    void DeleteTrack();
    void Move(bool up);

    ViewContext& m_context;
};

}  // namespace yardbook::ui

// The menu items of one window under typed ids. Each item keeps its object
// name ("mn_" + key), by which the language file gives its caption; the
// program reaches it by its id, never by the name.
#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <map>

namespace vandrel {

template <typename Id>
class ActionSet {
public:
    // Registers `action` under `id` and returns it. The set does not own the
    // action: its Qt parent does.
    QAction* Add(Id id, QAction* action) {
        m_actions[id] = action;
        return action;
    }
    // A new item named `name` under `id`, at the end of `owner`'s items: of a
    // menu, or of a window for a command without a menu of its own (its
    // shortcut or its toolbar button). Owned by `owner`.
    QAction* Add(Id id, QWidget* owner, const char* name) {
        auto* action = new QAction(owner);
        action->setObjectName(QString::fromLatin1(name));
        owner->addAction(action);
        return Add(id, action);
    }
    // The item of `id`; null for an id never added or an item already gone.
    QAction* operator[](Id id) const {
        const auto it = m_actions.find(id);
        return it == m_actions.end() ? nullptr : it->second.data();
    }

    // Calls `f(id, action)` for every item still there, in the order of the
    // ids.
    template <typename F>
    void ForEach(F f) const {
        for (const auto& [id, action] : m_actions)
            if (action) f(id, action.data());
    }

private:
    std::map<Id, QPointer<QAction>> m_actions;
};

}  // namespace vandrel

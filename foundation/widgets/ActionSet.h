// The menu items of one window under typed ids. Each item keeps its object
// name ("mn_" + key), by which the language file gives its caption; the
// program reaches it by its id, never by the name.
#pragma once

#include <QAction>
#include <QPointer>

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
    // The item of `id`; null for an id never added or an item already gone.
    QAction* operator[](Id id) const {
        const auto it = m_actions.find(id);
        return it == m_actions.end() ? nullptr : it->second.data();
    }

private:
    std::map<Id, QPointer<QAction>> m_actions;
};

}  // namespace vandrel

/*
 * Gives CCmdTarget the root message map, an empty table with no base. Lookups walk from the
 * object's own class map through each base map up to that root, and OnCmdMsg dispatches WM_COMMAND
 * through that search.
 */
#include "platform/window/message_map.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT id) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->baseMap ? map->baseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->call; ++entry) {
            // WM_COMMAND and WM_NOTIFY entries must also match id; any other message matches on
            // its number alone, so its first entry wins.
            const bool keyed = message == WM_COMMAND || message == WM_NOTIFY;
            if (entry->message == message && (!keyed || entry->id == id)) {
                return entry;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id) {
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, id);
    if (!entry)
        return FALSE;
    entry->call(this, id, 0);
    return TRUE;
}

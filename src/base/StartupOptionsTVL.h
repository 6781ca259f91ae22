#pragma once

// The options of one launch: which of the shared framework's start-up services
// this product uses. App::Event_Opening fills them; nothing changes them later.
struct StartupOptionsTVL {
    bool HasOnlineHelp = true;
    bool UpdateCheckingAllowed = true;
    bool WebNoticeCheckingAllowed = true;
    bool CheckInventory = false;
    bool AllowAskToRate = true;
};

#pragma once

#include <QNetworkInformation>

namespace CoreBasicUI {

// The rule behind HasInternetConnection: no backend, an unknown, local-only or
// site-only status all count as connected (a local server may still answer).
bool ReachabilityCountsAsConnected(QNetworkInformation::Reachability reachability);

} // namespace CoreBasicUI

#pragma once

// The preferences window's entry point. This build carries a stand-in: the
// window itself is not there yet.
namespace CoreWhiteLabel {

// Brings an open preferences window to the front, else opens one.
void ShowPreferencesWindow();

} // namespace CoreWhiteLabel

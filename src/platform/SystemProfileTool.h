#pragma once

#include <QString>

// The report of the program zorvath2-system-profile: a short description of the
// computer (system, kernel, processor, memory, desktop session, locale) in
// "Label: value" lines. It reads nothing that names the player or the machine
// (no host name, login, real name, addresses, serial numbers or machine ids),
// and what it prints passes PersonalData::Scrub all the same.
namespace SystemProfileTool {

QString Report();

} // namespace SystemProfileTool

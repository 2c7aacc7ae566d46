// Web pages the menu opens. The addresses are settings (data/links.json),
// never built in; only http and https addresses are opened, through xdg-open
// started without a shell.
#pragma once

#include <string>

namespace eng {

// Reads {"name": "https://...", ...}. On a missing or malformed file returns
// false with a message; the links are then empty and opening one does nothing.
bool links_load(const std::string& file, std::string& error);
// The address kept under a name ("site", "site_page", "crowdfunding"), or "".
std::string link_address(const std::string& name);
// Whether url_open really starts the browser; off by default (headless runs
// and tests only record the request in the event log).
void links_allow_opening(bool allow);

bool url_is_web_address(const std::string& address);
void url_open(const std::string& address);

}  // namespace eng

// The themes: ambient colours, fog and sky for the theme manager's table, and each theme's decor
// (the ground and a ring of hills), built inactive for the theme manager to switch on.
#pragma once

class ThemeManager;

namespace content::look {

// Fills themes._themeColor with one entry per theme of look_tuning, each with its decor, and
// turns the distance fog on (the themes set its colour and range).
void BuildThemes(ThemeManager& themes);

}  // namespace content::look

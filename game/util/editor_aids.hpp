// Aids for the scene tools, kept as plain data: field decorations and the documentation asset.
// The game never reads them; content may, to describe its scenes.
#pragma once

#include <string>
#include <vector>

// The field is shown in the scene tools but cannot be edited there.
struct ReadOnlyAttribute {};

// A string field that the scene tools fill from the project's tags.
struct TagAttribute {
  bool UseDefaultTagFieldDrawer = false;
};

// A documentation asset shown in the scene tools.
struct Readme {
  struct Section {
    std::string heading;
    std::string text;
    std::string linkText;
    std::string url;
  };

  std::string icon;  // name of the picture shown beside the title
  std::string title;
  std::vector<Section> sections;
  bool loadedLayout = false;  // the scene tools' own flag
};

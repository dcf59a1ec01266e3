// Renames every child of its object from a numbered pattern ("Level %d" -> "Level 01", ...), for
// tidy lists in the scene tools.
#pragma once

#include <string>

#include "engine/core/component.hpp"

class ChildRename : public engine::Component {
 public:
  enum class Zeros { Non_Zero = 0, One_Zero = 1, Two_Zero = 2 };  // at least 1, 2 or 3 digits

  std::string Name = "Level %d";
  Zeros zeros = Zeros::Non_Zero;
  std::string s;  // the last name produced

  // Child n (from 1, in child order) takes Name with every "%d" replaced by n. With a zeros value
  // outside the enumeration the name is not recomputed, so the child takes the previous name.
  void RenameAll();
};

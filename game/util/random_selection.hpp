// One weighted option of a random pick: an integer range and its weight (the weights of a set
// are meant to sum to 1).
#pragma once

namespace TarnwickUtils {

struct RandomSelection {
  int minValue = 0;
  int maxValue = 0;
  float probability = 0.0f;

  RandomSelection(int minValue, int maxValue, float probability)
      : minValue(minValue), maxValue(maxValue), probability(probability) {}

  // A uniform integer from minValue to maxValue, both included.
  int GetValue() const;
};

}  // namespace TarnwickUtils

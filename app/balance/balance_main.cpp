// holdline-balance: one run of the balance report. A player model plays the twelve levels on a
// fresh profile and the run's summary is written as JSON (see app/balance_run.hpp).
//   holdline-balance --model reader --seed 3 [--levels 12] [--tries 3] [--out FILE] [--events FILE]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/balance_run.hpp"
#include "content/players/model_player.hpp"
#include "engine/core/log.hpp"

int main(int argc, char** argv) {
  app::BalanceRunDesc desc;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--model" && hasValue)
      desc.model = argv[++i];
    else if (a == "--seed" && hasValue) {
      char* end = nullptr;
      desc.seed = std::strtoull(argv[++i], &end, 10);
      if (*argv[i] == '\0' || *end != '\0') {
        std::fprintf(stderr, "holdline-balance: --seed takes a whole number, not '%s'\n", argv[i]);
        return 2;
      }
    } else if (a == "--levels" && hasValue)
      desc.levels = std::atoi(argv[++i]);
    else if (a == "--tries" && hasValue)
      desc.tries = std::atoi(argv[++i]);
    else if (a == "--events" && hasValue)
      desc.eventsFile = argv[++i];
    else if (a == "--out" && hasValue)
      out = argv[++i];
    else {
      std::fprintf(stderr, "holdline-balance: unknown argument '%s'\n", a.c_str());
      std::fprintf(stderr,
                   "usage: holdline-balance --model NAME --seed N [--levels N] [--tries N] [--out FILE] "
                   "[--events FILE]\n");
      return 2;
    }
  }
  if (desc.levels < 1 || desc.levels > 12 || desc.tries < 1) {
    std::fprintf(stderr, "holdline-balance: --levels takes 1..12 and --tries at least 1\n");
    return 2;
  }
  engine::LogCapture quiet;  // the engine's own lines are not the report's
  const nlohmann::json result = app::PlayBalanceRun(desc);
  if (result.contains("error")) {
    std::fprintf(stderr, "holdline-balance: %s\n", result["error"].get<std::string>().c_str());
    return 1;
  }
  const std::string text = result.dump() + "\n";
  if (out.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::ofstream file(out + ".part", std::ios::binary);
  file << text;
  file.close();
  if (!file || std::rename((out + ".part").c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "holdline-balance: cannot write '%s'\n", out.c_str());
    return 1;
  }
  return 0;
}

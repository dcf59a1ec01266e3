/*
 * Turns logged events into readable lines by comparing each count with the last one remembered,
 * since the events carry totals and the story tells changes. Events must come in log order,
 * because the baselines, the held payments and the matching of a purchase to its price depend on
 * it. Payments are summed until a different event or a balance that is not lower arrives, so Flush
 * is needed after the last event or a trailing payment goes untold.
 */
#include "content/story/story_teller.hpp"

#include <cstdio>
#include <string_view>

namespace content {

namespace {

int IntField(const LoggedEvent& e, const char* name, int fallback = 0) {
  const auto it = e.fields.find(name);
  return it != e.fields.end() && it->is_number() ? it->get<int>() : fallback;
}

double NumberField(const LoggedEvent& e, const char* name) {
  const auto it = e.fields.find(name);
  return it != e.fields.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string StringField(const LoggedEvent& e, const char* name) {
  const auto it = e.fields.find(name);
  return it != e.fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "an Up", "a Left": the zone kinds are names, so the first letter decides.
std::string WithArticle(const std::string& name) {
  const bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + name;
}

std::string Speed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

std::string StoryLine(double time, const std::string& text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%8.2f s  ", time);
  return stamp + text;
}

// The line carries the time of the first held payment but the latest balance, so this has to run
// before coins_ is reset.
void StoryTeller::FlushPaid(std::vector<std::string>& lines) {
  if (paid_ > 0) lines.push_back(StoryLine(paidSince_, "Paid " + Plural(paid_, "coin", "coins") + " into a pay zone (balance " + std::to_string(coins_) + ")"));
  paid_ = 0;
}

std::vector<std::string> StoryTeller::Flush() {
  std::vector<std::string> lines;
  FlushPaid(lines);
  return lines;
}

std::vector<std::string> StoryTeller::Tell(const LoggedEvent& e) {
  std::vector<std::string> lines;
  const auto say = [&](const std::string& text) { lines.push_back(StoryLine(e.time, text)); };
  const std::string& kind = e.kind;

  if (kind == "coins") {
    const int balance = IntField(e, "balance");
    // Below zero means no balance has been seen since the level began. Money brought along is
    // therefore not told as earned: 500 and then 502 gives "Earned 2 coins".
    if (coins_ < 0) {
      coins_ = balance;  // a new scene's baseline
      return lines;
    }
    const int change = balance - coins_;
    coins_ = balance;
    if (change < 0) {
      // Only the first payment of a row sets the time. Balances 20, 17, 12 make paid_ 3 and then
      // 8, told later as one payment of 8 coins with balance 12.
      if (paid_ == 0) paidSince_ = e.time;
      paid_ -= change;
      lastPaid_ = -change;
      lastPaidFrame_ = e.frame;
      return lines;
    }
    FlushPaid(lines);
    if (change > 0) say("Earned " + Plural(change, "coin", "coins") + " (balance " + std::to_string(balance) + ")");
    return lines;
  }
  // The coins event of an upgrade comes first and has already been counted as a payment, so its
  // price is taken out again. With 30 held and a price of 100, paid_ goes to 130 and back to 30;
  // with nothing held it returns to 0 and no payment is told.
  if (kind == "purchase" && lastPaidFrame_ == e.frame) {
    paid_ -= lastPaid_;  // that decrease was the upgrade's price
    lastPaidFrame_ = -1;
  }
  // Runs for kinds that tell nothing as well, so held payments come out ahead of this event's line
  // and before a new level clears the balance.
  FlushPaid(lines);

  if (kind == "level") {
    levelNumber_ = IntField(e, "number");
    riders_ = passengers_ = coins_ = -1;
    ended_ = false;
    say("Level " + std::to_string(levelNumber_) + " begins");
  } else if (kind == "state") {
    const std::string state = StringField(e, "state");
    if (state == "Gameplay") {
      say("Tap to play: the bus sets off");
    } else if (state == "Complete") {
      say("Level " + std::to_string(levelNumber_) + " complete");
    } else if (state == "Fail") {
      say("Level " + std::to_string(levelNumber_) + " failed");
    }
  } else if (kind == "riders") {
    const int count = IntField(e, "count");
    const int total = IntField(e, "total");
    const int before = riders_;
    riders_ = count;
    // The first count of a level is told without a total, and not at all when it is 0. Later ones
    // are told as differences: 10 and then 7 of 12 gives "Lost 3 riders (7 of 12 left)". After the
    // end event a falling count means riders getting off, so it is only remembered.
    if (before < 0) {
      if (count > 0) say(Plural(count, "rider", "riders") + " seated");
    } else if (count > before) {
      say(Plural(count - before, "rider", "riders") + " seated (" + std::to_string(count) + " of " +
          std::to_string(total) + ")");
    } else if (count < before && !ended_) {
      say("Lost " + Plural(before - count, "rider", "riders") + " (" + std::to_string(count) + " of " +
          std::to_string(total) + " left)");
    }
  } else if (kind == "zone") {
    const std::string zone = StringField(e, "kind");
    const int lost = IntField(e, "lost");
    const std::string speed = Speed(NumberField(e, "speed"));
    if (lost == 0)
      say("Passed " + WithArticle(zone) + " zone (speed " + speed + ")");
    else if (zone == "TopDown")
      say("Took a TopDown zone too slowly (speed " + speed + "): " + Plural(lost, "rider", "riders") + " thrown off");
    else
      say("Took " + WithArticle(zone) + " zone too fast (speed " + speed + "): " + Plural(lost, "rider", "riders") +
          " thrown off");
  } else if (kind == "end") {
    ended_ = true;
    say("End of the track: " + Plural(IntField(e, "riders"), "rider gets", "riders get") + " off");
  } else if (kind == "passengers") {
    const int count = IntField(e, "count");
    const int before = passengers_;
    passengers_ = count;
    // The first count after a level begins is only a baseline, and a falling one just lowers it,
    // so the next boarding is measured from there.
    if (before >= 0 && count > before)
      say((count - before == 1 ? std::string("A passenger boards") : Plural(count - before, "", "passengers board")) +
          " (" + std::to_string(count) + " on the bus)");
  } else if (kind == "purchase") {
    const std::string item = StringField(e, "item");
    const bool vowel = !item.empty() && std::string_view("aeiou").find(item[0]) != std::string_view::npos;
    say(std::string(vowel ? "Bought an " : "Bought a ") + item + " upgrade: " + item + " now " + std::to_string(IntField(e, "level")) + ", next costs " +
        std::to_string(IntField(e, "price")));
  } else if (kind == "unlock") {
    say("Paid off the pay zone '" + StringField(e, "save") + "'");
  }
  return lines;
}

}  // namespace content

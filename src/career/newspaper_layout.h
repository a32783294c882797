#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

// The newspaper's rules that need no drawing: which issue is out, where each classified ad stands in
// the tall picture of all ads, and which rows of that picture a page shows.

// The issue shown and, for the first game's DOS version, the game day it was drawn on.
struct NewspaperIssue {
  int issue = 0;
  int lastIssueDay = -1;
};

// The issue of a visit on the game day: the second game's weekly issue (0..11); the first game's DOS
// version draws one of five once a day (a draw equal to the current issue is drawn once more); the
// first game's Amiga version shows the next of five on every visit.
void ChooseNewspaperIssue(NewspaperIssue& state, int game, bool dos, int day, std::mt19937& rng);
// The front-page picture of the issue; 0 outside the game's issues.
int NewspaperIssuePicture(int game, int issue);

constexpr int kAdsWidth = 192;
constexpr int kAdsPageHeight = 190;

// One ad's texts: title, then description lines separated by '\n'; a line beginning with a tab
// continues the row before it.
struct AdText {
  std::string title;
  std::string description;
};

// Where an ad lies in the picture of all ads: rows top..bottom-1.
struct AdPosition {
  int index = 0;  // into the part ads or the car ads
  int top = 0;
  int bottom = 0;
  bool isCar = false;
};

// A text of the picture: a section header (centred, grey) or an ad's text at x, y.
struct AdTextRow {
  std::string text;
  int x = 0;
  int y = 0;
  bool header = false;
};

struct AdsLayout {
  std::vector<AdTextRow> texts;
  // The y of each one-pixel black rule across the picture.
  std::vector<int> rules;
  std::vector<AdPosition> positions;
  // Where the used cars begin.
  int partsHeight = 0;
  // Rows with content; the picture is made this tall, so every ad lies inside it.
  int height = 0;
  int partPages = 1;
  int carPages = 1;
};

// Lays out the AUTO PARTS section then the USED CARS section, each a header, a rule and its ads
// separated by rules. textWidth measures a text in the font the picture is written with.
AdsLayout LayoutAds(const std::vector<AdText>& parts, const std::vector<AdText>& cars, int lineHeight,
                    const std::function<int(const std::string&)>& textWidth);

// The first row of the picture that page shows (page 0 the front page, then the parts pages, then the
// cars pages). A page never shows the other section; the last page of a section ends with it.
// scrollOffset is pulled back to what could be shown.
int AdsViewTop(int page, int partPages, int partsHeight, int totalHeight, int& scrollOffset);

// The index into positions of the ad at row y of the page whose view starts at viewTop; -1 between ads.
int AdAtY(const std::vector<AdPosition>& positions, int y, int viewTop);

/*
 * Works out the newspaper's layout and paging without drawing anything. ChooseNewspaperIssue and
 * NewspaperIssuePicture pick the issue and its front-page picture. LayoutAds runs LayoutSection
 * for the parts ads and then the car ads, with one running y, and fills in the texts, rules and ad
 * positions. AdsViewTop uses the page counts and partsHeight from LayoutAds to turn a page and a
 * scroll into the first picture row, and AdAtY maps a row on that page back to an ad.
 */
#include "career/newspaper_layout.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace {

constexpr std::array<int, 5> kFirstGameIssues = {6, 7, 8, 9, 10};
constexpr std::array<int, 12> kSecondGameIssues = {152, 33, 34, 35, 36, 37, 153, 154, 155, 156, 157, 158};

const char* const kPartsHeader = "------------ PARTS ------------";
const char* const kCarsHeader = "---------- USED CARS ----------";

constexpr int kHeaderRows = 20;
constexpr int kTitleColumn = 96;

// Moves the shared y past the header rows, a rule and then each ad, and leaves it on the section's
// last row so the next section starts right below. With lineHeight 8 from y 0: the rule is at 21,
// a title-only first ad covers rows 23..30, the next rule is at 35 and the next ad starts at 37.
void LayoutSection(AdsLayout& out, const char* header, const std::vector<AdText>& ads, bool isCar,
                   int lineHeight, const std::function<int(const std::string&)>& textWidth, int& y) {
  out.texts.push_back({header, (kAdsWidth - textWidth(header)) / 2, y, true});
  y += kHeaderRows;
  y += 1;
  out.rules.push_back(y);
  y += 2;
  for (size_t i = 0; i < ads.size(); ++i) {
    const int top = y;
    const AdText& ad = ads[i];
    out.texts.push_back({ad.title, 1, y, false});
    // A tab-led line goes at column 96, or 5 pixels past the end of the title when that is further
    // right.
    const int indent = std::max(kTitleColumn, textWidth(ad.title) + 5);
    if (!ad.description.empty()) {
      std::istringstream lines(ad.description);
      std::string line;
      while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '\t') {
          out.texts.push_back({line.substr(1), indent, y, false});
        } else {
          // A plain line moves down a row before it is placed, so the title keeps a row of its
          // own.
          y += lineHeight;
          out.texts.push_back({line, 1, y, false});
        }
      }
    }
    // bottom covers the ad's last text row.
    out.positions.push_back({static_cast<int>(i), top, y + lineHeight, isCar});
    y += lineHeight;
    if (i + 1 < ads.size()) {
      y += 4;
      out.rules.push_back(y);
      y += 2;
    }
  }
}

}  // namespace

void ChooseNewspaperIssue(NewspaperIssue& s, int game, bool dos, int day, std::mt19937& rng) {
  if (game == 1) {
    s.issue = std::min(11, day / 7);
  } else if (dos) {
    // Only the first visit on a new day draws an issue; later visits that day keep it.
    if (day != s.lastIssueDay) {
      s.lastIssueDay = day;
      int r = static_cast<int>(rng() % 5);
      if (r == s.issue) r = static_cast<int>(rng() % 5);
      s.issue = r;
    }
  } else {
    s.issue = (s.issue + 1) % 5;
  }
}

int NewspaperIssuePicture(int game, int issue) {
  if (issue < 0) return 0;
  if (game == 1) return issue < 12 ? kSecondGameIssues[issue] : 0;
  return issue < 5 ? kFirstGameIssues[issue] : 0;
}

AdsLayout LayoutAds(const std::vector<AdText>& parts, const std::vector<AdText>& cars, int lineHeight,
                    const std::function<int(const std::string&)>& textWidth) {
  AdsLayout out;
  int y = 0;
  LayoutSection(out, kPartsHeader, parts, false, lineHeight, textWidth, y);
  out.partsHeight = y;
  LayoutSection(out, kCarsHeader, cars, true, lineHeight, textWidth, y);
  out.height = y;
  // Rounds up and gives at least one page: a parts section 400 rows tall makes (400 + 189) / 190 =
  // 3 pages.
  out.partPages = std::max(1, (out.partsHeight + kAdsPageHeight - 1) / kAdsPageHeight);
  out.carPages = std::max(1, (y - out.partsHeight + kAdsPageHeight - 1) / kAdsPageHeight);
  return out;
}

int AdsViewTop(int page, int partPages, int partsHeight, int totalHeight, int& scrollOffset) {
  if (page <= 0) return 0;
  int y;
  if (page <= partPages) {
    const int base = (page - 1) * kAdsPageHeight;
    y = base + scrollOffset;
    const int limit = std::max(0, partsHeight - kAdsPageHeight);
    // Makes the last parts page end where the section ends. On page 3 of a 400-row section, base
    // is 380, so y starts at 210 and scrollOffset becomes -170.
    if (y > limit) {
      y = limit;
      scrollOffset = limit - base;
    }
    if (y < 0) {
      y = 0;
      scrollOffset = 0;
    }
    return y;
  }
  const int base = partsHeight + (page - partPages - 1) * kAdsPageHeight;
  y = base + scrollOffset;
  const int limit = totalHeight - kAdsPageHeight;
  if (y > limit) {
    y = limit;
    scrollOffset = limit - base;
  }
  // This is checked after the upper limit, so a cars section shorter than a page starts at
  // partsHeight.
  if (y < partsHeight) {
    y = partsHeight;
    scrollOffset = 0;
  }
  return y;
}

int AdAtY(const std::vector<AdPosition>& positions, int y, int viewTop) {
  // Positions are in picture rows. The first ad whose half-open range holds the row wins.
  const int row = y + viewTop;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (positions[i].top <= row && row < positions[i].bottom) return static_cast<int>(i);
  }
  return -1;
}

// The tables of the reference pages (their sizes and the invariants that tie
// them together) and the two text steps of a page: the escape form of the
// text box and the padding to twelve lines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/dialog/HelpPages.h"

namespace {

// Checks the tables of the help, glossary and tutorial against one another, then the two
// conversions a page text goes through. The tables refer to each other by index: link rows and
// glossary groups hold term numbers, and tutorial categories hold ranges of topics. Most table
// tests therefore walk a whole table for a rule and then pin some entries by value, so that a
// shifted row is noticed. The text tests compare whole converted strings or count line breaks.
std::string Converted(const std::string& text)
{
    CString out;
    ConvertHelpMarkup(out, text.c_str());
    return std::string(static_cast<LPCSTR>(out));
}

// Counts breaks, not lines: "one\ntwo" has two lines and one break.
int LineBreaks(const CString& text)
{
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        n += text[i] == '\n';
    return n;
}

} // namespace

TEST(HelpPages, EveryTermsTextFollowsItsTitle)
{
    std::set<int> titles;
    for (int i = 0; i < kHelpTermCount; ++i) {
        const HelpTerm* term = GetHelpTerm(i);
        ASSERT_NE(term, nullptr) << i;
        EXPECT_EQ(term->text, term->title + 1) << i;
        // Collected to compare the size of the set with the number of terms; a title used twice
        // would make the set smaller.
        titles.insert(term->title);
    }
    EXPECT_EQ(titles.size(), static_cast<size_t>(kHelpTermCount)) << "no two terms share a title";
    EXPECT_EQ(GetHelpTerm(-1), nullptr);
    EXPECT_EQ(GetHelpTerm(kHelpTermCount), nullptr);
    // Both ends of a run and single terms between runs.
    EXPECT_EQ(GetHelpTerm(0)->title, 8655);
    // Within a run each term takes two messages, so term 5 is at 8655 + 2 * 5 = 8665. Term 6
    // starts elsewhere, so a title cannot be calculated from the term number.
    EXPECT_EQ(GetHelpTerm(5)->title, 8665);
    EXPECT_EQ(GetHelpTerm(6)->title, 9135);
    EXPECT_EQ(GetHelpTerm(75)->title, 8769);
    EXPECT_EQ(GetHelpTerm(220)->title, 8990);
}

TEST(HelpPages, TopicsHaveTheirPagesAfterTheTitleButTopic50)
{
    int pages = 0;
    for (int topic = 0; topic < kHelpTopicCount; ++topic) {
        const int count = GetHelpPageCount(topic);
        ASSERT_GE(count, 1) << topic;
        pages += count;
        // For the other topics the pages follow the title: topic 0 has its title at 8577 and its
        // three pages at 8578 to 8580. Topic 50 has its page at a lower number than its title, so
        // it is pinned by value below.
        if (topic != 50) {
            for (int page = 0; page < count; ++page)
                EXPECT_EQ(GetHelpPageMessage(topic, page), GetHelpTopicTitle(topic) + 1 + page) << topic;
        }
        EXPECT_EQ(GetHelpPageMessage(topic, count), -1) << "a page past the end has no text";
    }
    // The same total as the number of link rows in the next test; a page added to a topic needs a
    // row there too.
    EXPECT_EQ(pages, 126);
    EXPECT_EQ(GetHelpPageMessage(50, 0), 9170);
    EXPECT_EQ(GetHelpTopicTitle(50), 9230);
    EXPECT_EQ(GetHelpPageCount(0), 3);
    EXPECT_EQ(GetHelpPageCount(-1), 0);
    EXPECT_EQ(GetHelpPageCount(kHelpTopicCount), 0);
    EXPECT_EQ(GetHelpPageMessage(kHelpTopicCount, 0), -1);
}

TEST(HelpPages, EveryPageHasOneLinkRowAndTheRowsHold479TermLinks)
{
    int links = 0;
    std::set<std::pair<int, int>> pages;
    for (const HelpPageLinks& row : kHelpPageLinks) {
        // Rows count their pages from 1, while GetHelpPageLinks and GetHelpPageMessage count from
        // 0.
        ASSERT_GE(row.page, 1);
        ASSERT_LE(row.page, GetHelpPageCount(row.topic)) << "a row for a page the topic lacks";
        EXPECT_TRUE(pages.insert({row.topic, row.page}).second) << "one row per page";
        ASSERT_LE(row.count, kHelpLinkSlots);
        for (int i = 0; i < row.count; ++i)
            EXPECT_NE(GetHelpTerm(row.terms[i]), nullptr) << row.topic << "." << row.page;
        links += row.count;
    }
    // Each row is for an existing page and no page comes twice, so 126 rows for 126 pages leave
    // none without a row.
    EXPECT_EQ(pages.size(), 126u);
    EXPECT_EQ(links, 479);

    const short* terms = nullptr;
    ASSERT_EQ(GetHelpPageLinks(0, 0, &terms), 12);
    EXPECT_EQ(terms[0], 32);
    EXPECT_EQ(terms[11], 20);
    EXPECT_EQ(GetHelpPageLinks(14, 1, &terms), 0) << "topic 14's second page has no links";
    // terms still pointed at the links of topic 0, so this shows that the call clears the pointer
    // when there are none.
    EXPECT_EQ(terms, nullptr);
    EXPECT_EQ(GetHelpPageLinks(0, 3, &terms), 0) << "outside the topic's pages";
}

TEST(HelpPages, TheGlossaryListsEveryTermButFifteenOnce)
{
    // A multiset keeps repeats, so a term listed in two groups gives a count of 2 and fails below.
    std::multiset<int> listed;
    for (int category = 0; category < kGlossaryCategoryCount; ++category) {
        const int groups = GetGlossaryGroupCount(category);
        ASSERT_GE(groups, 1);
        for (int group = 0; group < groups; ++group) {
            const short* terms = nullptr;
            const int count = GetGlossaryGroupTerms(category, group, &terms);
            EXPECT_LE(count, kHelpLinkSlots);
            // Full groups before the last one keep the slots of every page but the last filled.
            if (group + 1 < groups) {
                EXPECT_EQ(count, kHelpLinkSlots) << "only the last group is short";
            }
            for (int i = 0; i < count; ++i)
                listed.insert(terms[i]);
        }
    }
    // Walks all term numbers and not just those listed, so a term left out is found as well; term
    // 15 is the one expected to be absent.
    for (int term = 0; term < kHelpTermCount; ++term)
        EXPECT_EQ(listed.count(term), term == 15 ? 0u : 1u) << term;

    // Categories 6..8 hold one empty group; 4 has five groups, the last of six terms.
    const short* terms = nullptr;
    EXPECT_EQ(GetGlossaryGroupCount(6), 1);
    EXPECT_EQ(GetGlossaryGroupTerms(6, 0, &terms), 0);
    EXPECT_EQ(GetGlossaryGroupCount(4), 5);
    EXPECT_EQ(GetGlossaryGroupTerms(4, 4, &terms), 6);
    // Group 4 is the last of the five, so 5 is the first number past the end and gives a count of
    // 0.
    EXPECT_EQ(GetGlossaryGroupTerms(4, 5, &terms), 0);
    EXPECT_EQ(GetGlossaryGroupCount(kGlossaryCategoryCount), 0);
}

TEST(HelpPages, EightTutorialCategoriesCoverThe37TopicsInOrder)
{
    int next = 0;
    for (int category = 0; category < kTutorialCategoryCount; ++category) {
        const TutorialCategory* row = GetTutorialCategory(category);
        ASSERT_NE(row, nullptr);
        // Each category has to start where the one before it ended, so the ranges have neither
        // gaps nor overlaps, and the final sum is the number of topics.
        EXPECT_EQ(row->firstTopic, next) << category;
        EXPECT_LE(row->topicCount, kHelpLinkSlots);
        next += row->topicCount;
    }
    EXPECT_EQ(next, kTutorialTopicCount);
    for (int topic = 0; topic < kTutorialTopicCount; ++topic) {
        const TutorialTopic* row = GetTutorialTopic(topic);
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->pageCount, 1);
        EXPECT_LE(row->pageCount, 2);
    }
    EXPECT_EQ(GetTutorialTopic(kTutorialTopicCount), nullptr);
    EXPECT_EQ(GetTutorialCategory(-1), nullptr);
}

TEST(HelpMarkup, EscapesTakeTheTextBoxsForm)
{
    const std::string esc = "\x1b";
    // An outline or shadow turns into a colour sequence followed by a reset that ends in b.
    // Numbers are cut to 8 bits first, 300 - 256 = 44, and then lose their hundreds: 105 leaves
    // 05, written as 5. A sequence that breaks off or ends in another byte is copied unchanged, so
    // the 1 before x does not become 28.
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"colour 1 becomes 28", esc + "[1m", esc + "[28m"},
        {"colour 4 becomes 27", "a" + esc + "[4mb", "a" + esc + "[27mb"},
        {"an outline is closed and reset", esc + "[3b", esc + "[3m" + esc + "[0b"},
        {"a shadow likewise", esc + "[12s", esc + "[12m" + esc + "[0b"},
        {"no number: the reset has none either", esc + "[b", esc + "[m" + esc + "[b"},
        {"the main colour stays", esc + "[u", esc + "[u"},
        {"numbers keep 8 bits and two digits", esc + "[300m", esc + "[44m"},
        {"a tens digit of 0 is left out", esc + "[105m", esc + "[5m"},
        {"plain text is copied", "abc\n", "abc\n"},
        {"double-byte text is copied", "說明", "說明"},
        {"the text ends inside the number", "x" + esc + "[12", "x" + esc + "[12"},
        {"the text ends after the bracket", esc + "[", esc + "["},
        {"the text ends after ESC", "a" + esc, "a" + esc},
        {"a stray byte ends the sequence", esc + "[1x" + "y", esc + "[1xy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Converted(c.text), c.expected) << c.what;
    CString out;
    // A null text is accepted and gives an empty result.
    ConvertHelpMarkup(out, nullptr);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(HelpMarkup, PagesArePaddedToTwelveLineBreaks)
{
    CString out;
    // The text has one break, so eleven are added. The check below with rfind at position 0 tests
    // that the result starts with the text.
    PadLines(out, "one\ntwo", kHelpPageLines);
    EXPECT_EQ(LineBreaks(out), 12);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(out)).rfind("one\ntwo\n", 0), 0u);

    std::string fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen += "line\n";
    // Fifteen breaks are already more than twelve, so nothing is added and nothing is cut off.
    PadLines(out, fifteen.c_str(), kHelpPageLines);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(out)), fifteen) << "a longer page is left as it is";

    // Null counts as an empty text. out still held the fifteen lines, so exactly twelve breaks
    // show that it is replaced and not appended to.
    PadLines(out, nullptr, kHelpPageLines);
    EXPECT_EQ(LineBreaks(out), 12);
}

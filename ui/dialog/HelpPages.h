// The pages of the help, the glossary and the tutorial. Every text they show
// is a numbered message of the main bank: these tables hold only message
// numbers. A help topic has one or more pages, and each page links to up to
// twelve glossary terms; the glossary lists the terms in ten categories of
// groups of up to twelve; the tutorial has eight categories of topics of one
// or two pages each. And the two text steps every page goes through before
// it is shown: its colour escapes put into the form the text box draws, and
// its lines padded so that the box always holds a full page.
#pragma once

#include "platform/mfc/String.h"
#include "ui/dialog/HelpTopics.h"

constexpr int kHelpTermCount = 221;
constexpr int kHelpLinkSlots = 12;
constexpr int kGlossaryCategoryCount = 10;
constexpr int kTutorialCategoryCount = 8;
constexpr int kTutorialTopicCount = 37;
// The lines of a page: shorter texts get line breaks appended up to this many.
constexpr int kHelpPageLines = 12;

// A glossary term: its title and its text (the message after the title).
struct HelpTerm {
    int title;
    int text;
};
// Null outside 0..220.
const HelpTerm* GetHelpTerm(int index);

// A help topic: its title and its page count (its pages are the messages
// after the title, but for topic 50).
struct HelpTopicPages {
    int title;
    int pageCount;
};
extern const HelpTopicPages kHelpTopicPages[kHelpTopicCount];
// The title of a topic 0..85; -1 outside.
int GetHelpTopicTitle(int topic);
// The number of pages of a topic; 0 outside 0..85.
int GetHelpPageCount(int topic);
// The message of page 0.. of a topic; -1 for a page the topic lacks.
int GetHelpPageMessage(int topic, int page);

// The links of one page (page counted from 1 here, as in the table).
struct HelpPageLinks {
    short topic;
    short page;
    short count;
    short terms[kHelpLinkSlots];
};
constexpr int kHelpLinkedPageCount = 126;
extern const HelpPageLinks kHelpPageLinks[kHelpLinkedPageCount];
// The term indexes linked from page 0.. of a topic, in button order; the
// count, 0 (terms null) for a page without links or outside the topics.
int GetHelpPageLinks(int topic, int page, const short** terms);

// A glossary category: its title and its terms, in groups of twelve (the
// last group holds the rest; a category without terms has one empty group).
struct GlossaryCategory {
    int title;
    const short* terms;
    int termCount;
};
extern const GlossaryCategory kGlossaryCategories[kGlossaryCategoryCount];
// The title of a category 0..9; -1 outside.
int GetGlossaryTitle(int category);
// 0 outside 0..9.
int GetGlossaryGroupCount(int category);
// The terms of group 0.. of a category, and their number (0, terms null,
// for an empty group or outside the ranges).
int GetGlossaryGroupTerms(int category, int group, const short** terms);

// A tutorial topic: its title and its one or two pages.
struct TutorialTopic {
    int title;
    int pages[2];
    int pageCount;
};
extern const TutorialTopic kTutorialTopics[kTutorialTopicCount];
// A tutorial category: its title and its run of topics.
struct TutorialCategory {
    int title;
    int firstTopic;
    int topicCount;
};
extern const TutorialCategory kTutorialCategories[kTutorialCategoryCount];
// Null outside the ranges.
const TutorialTopic* GetTutorialTopic(int topic);
const TutorialCategory* GetTutorialCategory(int category);

// The text box's form of a text's escape sequences: the colour number 1
// becomes 28 and 4 becomes 27 (the number is kept in 8 bits and written with
// at most two digits), a sequence ending in "b" or "s" ends in "m" instead
// and is followed by ESC [0b (or ESC [b when it had no number). Every other
// byte is copied. A sequence cut short by the end of the text or by a byte
// that belongs to no sequence keeps what it had and stops there.
void ConvertHelpMarkup(CString& out, const char* text);
// The text with line breaks appended until it holds `lines` of them.
void PadLines(CString& out, const char* text, int lines);

/*
 * Compiles a schema regular expression into an automaton and runs values through it. PatternReader
 * parses the text into a PatternTree, and GlushkovBuilder numbers the character leaves as
 * positions and works out which may come first, last and after one another. It then cuts the code
 * points into classes and, for up to 64 positions, tries to build a table of states. matches()
 * follows that table when there is one and otherwise tracks sets of positions bit by bit. An
 * expression that cannot be read, or that needs too many positions, gives no pattern at all.
 */
#include "nfe/transmission/xsd/xsdpattern.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Code point ranges [first, second], sorted and merged.
using CodeRanges = std::vector<std::pair<char32_t, char32_t>>;

constexpr char32_t lastCodePoint = 0x10FFFF;
// Positions beyond this leave the expression to libxml2.
constexpr int maxPositions = 4096;

// Sorting by lower bound lets one pass merge ranges that overlap or touch: [0-4] and [5-9] become
// [0-9], because 5 is not above 4 + 1. complementOf depends on this form.
void normaliseRanges(CodeRanges& ranges) {
    std::sort(ranges.begin(), ranges.end());
    CodeRanges merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else merged.push_back(range);
    }
    ranges = std::move(merged);
}

// Walks the gaps between sorted, merged ranges. For line feed (10) and carriage return (13) it
// gives [0, 9], [11, 12] and [14, 0x10FFFF].
CodeRanges complementOf(const CodeRanges& ranges) {
    CodeRanges result;
    char32_t next = 0;
    for (const auto& [low, high] : ranges) {
        // The test also keeps low - 1 from wrapping round when a range starts at 0.
        if (low > next) result.emplace_back(next, low - 1);
        next = high + 1;
    }
    // After a range that ends at the last code point, next lies beyond it and there is no tail to
    // add.
    if (next <= lastCodePoint) result.emplace_back(next, lastCodePoint);
    return result;
}

// The expression as a tree: a leaf reads one character of a set.
struct PatternNode {
    enum Kind { Empty, Characters, Sequence, Alternatives, Repetition } kind = Empty;
    int characters = -1;  // index of the set of a Characters leaf
    // Indexes into PatternTree::nodes rather than pointers, so they stay right when that vector
    // grows.
    std::vector<int> parts;
    int min = 1, max = 1;  // of a Repetition; max -1: no bound
};

// Owns the nodes and the character sets. A node is added after its parts, so its parts have lower
// indexes and the tree cannot contain a cycle.
struct PatternTree {
    std::vector<PatternNode> nodes;
    std::vector<CodeRanges> sets;

    int add(PatternNode node) {
        nodes.push_back(std::move(node));
        return int(nodes.size()) - 1;
    }
    int addCharacters(CodeRanges ranges) {
        normaliseRanges(ranges);
        sets.push_back(std::move(ranges));
        PatternNode leaf;
        leaf.kind = PatternNode::Characters;
        leaf.characters = int(sets.size()) - 1;
        return add(std::move(leaf));
    }
};

// Reads the regular expressions of XML Schema. Fails (`known` false) on
// what it does not know rather than guessing.
class PatternReader {
public:
    PatternReader(QStringView text, PatternTree& tree) : text_(text), tree_(tree) {}

    // The root node, or -1.
    int read() {
        const int root = alternatives();
        // Reading must have used up the whole text. In "a)b" the branch stops at the stray
        // parenthesis with at_ at 1 of 3, and the result is -1.
        return known_ && at_ == text_.size() ? root : -1;
    }

private:
    QStringView text_;
    PatternTree& tree_;
    qsizetype at_ = 0;
    // Once false it stays false; the loops test it so that the first failure ends the reading.
    bool known_ = true;

    bool atEnd() const { return at_ >= text_.size(); }
    // The 0 at the end of the text equals none of the characters tested for, so callers can
    // compare without a bounds check of their own.
    char16_t peek() const { return atEnd() ? 0 : text_[at_].unicode(); }
    // For the functions that return a node index. The helpers that return bool report false
    // instead, and atom() or piece() turns that into a failure.
    int fail() {
        known_ = false;
        return -1;
    }

    int alternatives() {
        PatternNode choice;
        choice.kind = PatternNode::Alternatives;
        choice.parts.push_back(branch());
        while (known_ && peek() == u'|') {
            ++at_;
            choice.parts.push_back(branch());
        }
        // A single branch is handed on as it is, without a node around it.
        return choice.parts.size() == 1 ? choice.parts.front() : tree_.add(std::move(choice));
    }

    // An empty branch, as in "a|" or "()", becomes a sequence without parts, which matches the
    // empty string. After a failure the list may hold a -1, but read() then returns no root and
    // the tree is dropped.
    int branch() {
        PatternNode sequence;
        sequence.kind = PatternNode::Sequence;
        while (known_ && !atEnd() && peek() != u'|' && peek() != u')') sequence.parts.push_back(piece());
        return tree_.add(std::move(sequence));
    }

    int piece() {
        const int atom = this->atom();
        if (!known_) return -1;
        // Minimum and maximum start at 1, so each case below changes just the bound that differs;
        // "+" keeps the minimum of 1.
        PatternNode repeated;
        repeated.kind = PatternNode::Repetition;
        repeated.parts = {atom};
        switch (peek()) {
        case u'?':
            repeated.min = 0;
            break;
        case u'*':
            repeated.min = 0;
            repeated.max = -1;
            break;
        case u'+':
            repeated.max = -1;
            break;
        case u'{':
            ++at_;
            if (!quantity(repeated.min, repeated.max)) return fail();
            break;
        default:
            return atom;
        }
        // Steps over the sign, or over the "}" where quantity() stopped. A second sign, as in
        // "a**", is then met by atom(), which refuses it.
        ++at_;
        return tree_.add(std::move(repeated));
    }

    // "n}", "n,}" or "n,m}", leaving the position on the "}".
    bool quantity(int& min, int& max) {
        if (!number(min)) return false;
        max = min;
        if (peek() == u',') {
            ++at_;
            max = -1;
            if (peek() != u'}' && (!number(max) || max < min)) return false;
        }
        return peek() == u'}';
    }

    bool number(int& value) {
        const qsizetype start = at_;
        value = 0;
        while (peek() >= u'0' && peek() <= u'9' && value < 100000) value = value * 10 + (text_[at_++].unicode() - u'0');
        // At least one digit is needed. The loop stops once the value reaches 100000, so it never
        // exceeds 999999 and cannot overflow an int.
        return at_ > start && value < 100000;
    }

    int atom() {
        const char16_t c = peek();
        if (c == u'(') {
            ++at_;
            const int inner = alternatives();
            if (!known_ || peek() != u')') return fail();
            ++at_;
            // The group needs no node of its own: its index takes the place of the atom, and a
            // quantifier after the ")" applies to the whole of it.
            return inner;
        }
        if (c == u'[') {
            ++at_;
            CodeRanges ranges;
            if (!characterGroup(ranges)) return fail();
            return tree_.addCharacters(std::move(ranges));
        }
        if (c == u'.') {
            ++at_;
            return tree_.addCharacters(complementOf({{u'\n', u'\n'}, {u'\r', u'\r'}}));
        }
        if (c == u'\\') {
            CodeRanges ranges;
            if (!escape(ranges, false)) return fail();
            return tree_.addCharacters(std::move(ranges));
        }
        // '^' and '$' are plain characters in a schema; left to libxml2 all the same.
        if (c == u'?' || c == u'*' || c == u'+' || c == u'{' || c == u'}' || c == u']' || c == u'^' || c == u'$' ||
            QChar::isSurrogate(c))
            return fail();
        // The text is read in UTF-16 units, so a character outside the basic plane would arrive as
        // two halves; these were refused above, and c is a full code point.
        ++at_;
        return tree_.addCharacters({{c, c}});
    }

    // After the "[": the group up to its "]", which is read.
    bool characterGroup(CodeRanges& ranges) {
        const bool negated = peek() == u'^';
        if (negated) ++at_;
        bool first = true;
        while (known_ && !atEnd() && (peek() != u']' || first)) {
            first = false;
            if (peek() == u'[') return false;
            if (peek() == u'-' && at_ + 1 < text_.size() && text_[at_ + 1] == u'[') return false;  // subtraction
            char32_t low = 0;
            if (peek() == u'\\') {
                CodeRanges escaped;
                if (!escape(escaped, negated)) return false;
                // An escape for several characters, such as \s, joins the group whole and cannot
                // be the lower end of a range.
                if (escaped.size() != 1 || escaped.front().first != escaped.front().second) {
                    ranges.insert(ranges.end(), escaped.begin(), escaped.end());
                    continue;
                }
                low = escaped.front().first;
            } else {
                low = text_[at_++].unicode();
            }
            char32_t high = low;
            // A "-" right before the "]" is no range sign: "[a-]" holds the letter a and then, on
            // the next turn, the hyphen itself.
            if (peek() == u'-' && at_ + 1 < text_.size() && text_[at_ + 1] != u']') {
                ++at_;
                if (peek() == u'\\') {
                    CodeRanges escaped;
                    // The upper end of a range has to be a single character too.
                    if (!escape(escaped, negated) || escaped.size() != 1 ||
                        escaped.front().first != escaped.front().second)
                        return false;
                    high = escaped.front().first;
                } else {
                    if (peek() == u'[') return false;
                    high = text_[at_++].unicode();
                }
                if (high < low) return false;
            }
            if (QChar::isSurrogate(low) || QChar::isSurrogate(high)) return false;
            ranges.emplace_back(low, high);
        }
        // Reaching the end of the text without a "]" also ends the loop above; that case is
        // refused here.
        if (peek() != u']' || ranges.empty()) return false;
        ++at_;
        // Must come before the complement, which takes sorted and merged ranges for granted.
        normaliseRanges(ranges);
        if (negated) ranges = complementOf(ranges);
        return true;
    }

    // A backslash escape. "\d" stands for the ASCII digits here, fewer than
    // libxml2's Unicode digits, so it is only taken where fewer is stricter.
    bool escape(CodeRanges& ranges, bool insideNegation) {
        ++at_;
        if (atEnd()) return false;
        const char16_t c = text_[at_++].unicode();
        switch (c) {
        case u'n':
            ranges = {{u'\n', u'\n'}};
            return true;
        case u'r':
            ranges = {{u'\r', u'\r'}};
            return true;
        case u't':
            ranges = {{u'\t', u'\t'}};
            return true;
        case u's':
            // Tab and line feed are 9 and 10, neighbours, hence one range for both.
            ranges = {{u'\t', u'\n'}, {u'\r', u'\r'}, {u' ', u' '}};
            return true;
        case u'S':
            ranges = complementOf({{u'\t', u'\n'}, {u'\r', u'\r'}, {u' ', u' '}});
            return true;
        case u'd':
            ranges = {{u'0', u'9'}};
            // In a negated group the smaller digit set would leave a larger complement, which
            // would accept digits of other scripts that libxml2 refuses.
            return !insideNegation;
        default:
            break;
        }
        static constexpr char16_t literal[] = u"\\|.-^?*+{}()[]";
        // The - 1 leaves out the terminating null of the literal. Any other letter, such as the p
        // of a category escape, is unknown here.
        if (std::char_traits<char16_t>::find(literal, std::size(literal) - 1, c) == nullptr) return false;
        ranges = {{c, c}};
        return true;
    }
};

// Lays the tree out as Glushkov positions: each character leaf of each
// copy of a counted repetition is one position.
class GlushkovBuilder {
public:
    explicit GlushkovBuilder(const PatternTree& tree) : tree_(tree) {}

    // Meant for one call per builder, since the positions and their followers pile up in the
    // members. follow_ is flattened to one row of words_ words per position, so the row of
    // position p starts at p * words_.
    std::optional<XsdPattern::Automaton> build(int root) {
        const Fragment whole = fragment(root);
        if (overflow_) return std::nullopt;
        XsdPattern::Automaton pattern;
        const int positions = int(positionSets_.size());
        // An expression without characters has no positions but still gets one word, so the sets
        // are never zero words long.
        pattern.words_ = std::max(1, (positions + 63) / 64);
        pattern.matchesEmpty_ = whole.nullable;
        pattern.first_ = bits(pattern.words_, whole.first);
        pattern.last_ = bits(pattern.words_, whole.last);
        for (int p = 0; p < positions; ++p) {
            const auto row = bits(pattern.words_, follow_[size_t(p)]);
            pattern.follow_.insert(pattern.follow_.end(), row.begin(), row.end());
        }
        // The classes must exist before the table, which has one column for each of them.
        buildClasses(pattern);
        buildTable(pattern);
        return pattern;
    }

private:
    struct Fragment {
        // The default is the empty string: nullable and without positions. concatenate() can
        // therefore start from it without changing the other side.
        bool nullable = true;
        std::vector<int> first, last;
    };

    const PatternTree& tree_;
    std::vector<int> positionSets_;  // per position: its character set
    std::vector<std::vector<int>> follow_;
    bool overflow_ = false;

    static std::vector<XsdPattern::Word> bits(int words, const std::vector<int>& positions) {
        std::vector<XsdPattern::Word> set(size_t(words), 0);
        // Position 70 is bit 6 of word 1. A position listed twice sets the same bit again and does
        // no harm.
        for (const int p : positions) set[size_t(p / 64)] |= XsdPattern::Word(1) << (p % 64);
        return set;
    }

    static void addAll(std::vector<int>& to, const std::vector<int>& from) {
        to.insert(to.end(), from.begin(), from.end());
    }

    // Whatever can end a may be followed by whatever can start b. If a can be empty, b's first
    // positions may also start the whole; if b can be empty, a's last positions may also end it.
    // The links are written to follow_ at once, before a.last is replaced.
    Fragment concatenate(Fragment a, const Fragment& b) {
        for (const int p : a.last) addAll(follow_[size_t(p)], b.first);
        if (a.nullable) addAll(a.first, b.first);
        std::vector<int> last = b.last;
        if (b.nullable) addAll(last, a.last);
        a.last = std::move(last);
        a.nullable = a.nullable && b.nullable;
        return a;
    }

    // Each visit to a leaf creates a new position, so calling this again for the same node gives
    // an independent copy. repetition() relies on that.
    Fragment fragment(int index) {
        if (overflow_) return {};
        const PatternNode& node = tree_.nodes[size_t(index)];
        switch (node.kind) {
        case PatternNode::Empty:
            return {};
        case PatternNode::Characters: {
            if (int(positionSets_.size()) >= maxPositions) {
                // From here on the fragments returned are placeholders; build() sees the flag and
                // discards them.
                overflow_ = true;
                return {};
            }
            const int position = int(positionSets_.size());
            positionSets_.push_back(node.characters);
            follow_.emplace_back();
            return {false, {position}, {position}};
        }
        case PatternNode::Sequence: {
            Fragment result;
            for (const int part : node.parts) result = concatenate(std::move(result), fragment(part));
            return result;
        }
        case PatternNode::Alternatives: {
            Fragment result;
            // A fragment starts out nullable, which would make every choice accept the empty
            // string; here one nullable alternative is needed for that.
            result.nullable = false;
            for (const int part : node.parts) {
                const Fragment each = fragment(part);
                result.nullable = result.nullable || each.nullable;
                addAll(result.first, each.first);
                addAll(result.last, each.last);
            }
            return result;
        }
        case PatternNode::Repetition:
            return repetition(node);
        }
        return {};
    }

    // x{n,m}: n copies of x, then m - n optional copies (or one starred).
    Fragment repetition(const PatternNode& node) {
        const int part = node.parts.front();
        Fragment result;
        for (int copy = 0; copy < node.min && !overflow_; ++copy)
            result = concatenate(std::move(result), fragment(part));
        if (node.max < 0) {
            Fragment loop = fragment(part);
            // Leading the last positions back to the first ones is what makes the copy repeatable.
            for (const int p : loop.last) addAll(follow_[size_t(p)], loop.first);
            loop.nullable = true;
            return concatenate(std::move(result), loop);
        }
        for (int copy = node.min; copy < node.max && !overflow_; ++copy) {
            Fragment optional = fragment(part);
            optional.nullable = true;
            result = concatenate(std::move(result), optional);
        }
        return result;
    }

    // Cuts the code points where any position's set begins or ends; each
    // class between two cuts is read by the same positions.
    void buildClasses(XsdPattern::Automaton& pattern) const {
        // Starting with 0 puts every code point in some class. For [0-9] the cuts are 0, 48 and
        // 58, and class 1 holds the digits.
        std::vector<char32_t> cuts{0};
        for (const CodeRanges& set : tree_.sets)
            for (const auto& [low, high] : set) {
                cuts.push_back(low);
                if (high < lastCodePoint) cuts.push_back(high + 1);
            }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        pattern.cuts_ = cuts;
        const size_t classes = cuts.size();
        const size_t words = size_t(pattern.words_);
        pattern.classMasks_.assign(classes * words, 0);
        for (size_t p = 0; p < positionSets_.size(); ++p)
            for (const auto& [low, high] : tree_.sets[size_t(positionSets_[p])]) {
                // low was itself made a cut, so the search lands exactly on the class that starts
                // there.
                const size_t from = size_t(std::lower_bound(cuts.begin(), cuts.end(), low) - cuts.begin());
                for (size_t k = from; k < classes && cuts[k] <= high; ++k)
                    pattern.classMasks_[k * words + p / 64] |= XsdPattern::Word(1) << (p % 64);
            }
        for (char32_t c = 0; c < 256; ++c) pattern.latinClass_.push_back(pattern.classBySearch(c));
    }

    // The subset construction over the sets of positions just read, for an
    // expression of one word of positions; left out when it grows large.
    static void buildTable(XsdPattern::Automaton& pattern) {
        using Word = XsdPattern::Word;
        constexpr size_t maxEntries = 1 << 16;
        // A state is kept as one word, so more than 64 positions get no table and matches() works
        // with the bit sets.
        if (pattern.words_ != 1) return;
        const size_t classes = pattern.cuts_.size();
        // For [0-9]{2} the states are 0, then position 0 read, then position 1 read. With three
        // classes the table has nine entries, and the value 42 goes from state 0 to 1 to 2, which
        // accepts.
        std::vector<Word> states{0};  // the set read so far; none before the first character
        std::vector<std::int32_t> table;
        for (size_t state = 0; state < states.size(); ++state) {
            Word candidates = 0;
            if (state == 0) candidates = pattern.first_[0];
            // read & (read - 1) clears the lowest bit, so the loop visits each position in the set
            // once.
            for (Word read = states[state]; read != 0; read &= read - 1)
                candidates |= pattern.follow_[size_t(__builtin_ctzll(read))];
            for (size_t k = 0; k < classes; ++k) {
                const Word next = candidates & pattern.classMasks_[k];
                std::int32_t target = -1;
                if (next != 0) {
                    const auto known = std::find(states.begin() + 1, states.end(), next);
                    // For a new set this is states.size(), exactly the index that push_back then
                    // gives it. It is worked out first because push_back may invalidate the
                    // iterator.
                    target = std::int32_t(known - states.begin());
                    if (known == states.end()) states.push_back(next);
                }
                table.push_back(target);
            }
            // table_ has not been filled yet, so returning here leaves it empty, which tells
            // matches() that there is no table.
            if (table.size() > maxEntries) return;
        }
        pattern.table_ = std::move(table);
        // State 0 has read nothing and accepts only if the empty string matches; any other state
        // accepts when one of its positions may be the last.
        for (size_t state = 0; state < states.size(); ++state)
            pattern.acceptingStates_.push_back(state == 0 ? pattern.matchesEmpty_
                                                          : (states[state] & pattern.last_[0]) != 0);
    }
};

}  // namespace

// The tree is needed only while compiling; the automaton keeps its own cuts and masks and refers
// to nothing in it.
std::optional<XsdPattern> XsdPattern::compile(QStringView expression) {
    PatternTree tree;
    const int root = PatternReader(expression, tree).read();
    if (root < 0) return std::nullopt;
    std::optional<Automaton> automaton = GlushkovBuilder(tree).build(root);
    if (!automaton) return std::nullopt;
    XsdPattern pattern;
    pattern.automaton_ = std::move(*automaton);
    return pattern;
}

// The class is the one before the first cut above c: with cuts 0, 48 and 58, the digit 5 (53)
// finds index 2 and gets class 1. The first cut is 0, so the subtraction cannot go below zero.
std::uint32_t XsdPattern::Automaton::classBySearch(char32_t c) const {
    return std::uint32_t(std::upper_bound(cuts_.begin(), cuts_.end(), c) - cuts_.begin()) - 1;
}

bool XsdPattern::matches(QStringView value) const {
    const Automaton& a = automaton_;
    if (!a.table_.empty()) {
        const size_t classes = a.cuts_.size();
        std::int32_t state = 0;
        for (const QChar character : value) {
            if (character.isSurrogate()) return false;
            state = a.table_[size_t(state) * classes + a.classOf(character.unicode())];
            // No continuation can match from here, and -1 must not be used as a row number.
            if (state < 0) return false;
        }
        return a.acceptingStates_[size_t(state)];
    }
    // Has to be settled before the loop, since matched gets its content from the first character.
    if (value.isEmpty()) return a.matchesEmpty_;
    const size_t words = size_t(a.words_);
    // Three position sets; on the stack for the usual short expression.
    Word local[3 * 4];
    std::vector<Word> large;
    Word* sets = local;
    // Four words cover 256 positions; beyond that the three sets move to the heap.
    if (words > 4) {
        large.resize(3 * words);
        sets = large.data();
    }
    Word* candidates = sets;
    Word* matched = sets + words;
    Word* next = sets + 2 * words;
    std::copy(a.first_.begin(), a.first_.end(), candidates);
    for (const QChar character : value) {
        if (character.isSurrogate()) return false;
        const Word* mask = a.classMasks_.data() + size_t(a.classOf(character.unicode())) * words;
        Word any = 0;
        for (size_t w = 0; w < words; ++w) {
            // Of the positions allowed next, those whose character set contains this class have
            // really been read.
            matched[w] = candidates[w] & mask[w];
            any |= matched[w];
        }
        if (any == 0) return false;
        // After a swap this buffer still holds an older set, so it is cleared before the followers
        // are gathered.
        std::fill(next, next + words, 0);
        for (size_t w = 0; w < words; ++w)
            for (Word rest = matched[w]; rest != 0; rest &= rest - 1) {
                const size_t position = w * 64 + size_t(__builtin_ctzll(rest));
                const Word* row = a.follow_.data() + position * words;
                for (size_t k = 0; k < words; ++k) next[k] |= row[k];
            }
        std::swap(candidates, next);
    }
    // matched still holds the positions that read the final character; the value matches if one of
    // them may end the expression.
    for (size_t w = 0; w < words; ++w)
        if (matched[w] & a.last_[w]) return true;
    return false;
}

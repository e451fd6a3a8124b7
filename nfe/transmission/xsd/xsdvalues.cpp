/*
 * Decides whether a value or a list of children is valid, answering false also when the simple
 * rules here cannot tell. A value passes white space, length, enumerations and patterns before the
 * check of its primitive type, which may record an ID. Children are matched by following together
 * all the positions the model could have reached so far, so no alternative is tried and undone.
 * The same reader works on a one-word or a many-word set of positions, chosen by the number of
 * children.
 */
#include "nfe/transmission/xsd/xsdvalues.h"

#include "nfe/transmission/xsd/xsdschemamodel.h"

#include <algorithm>
#include <cstdint>

namespace xsd {
namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The value as its white-space rule leaves it: no tab or line break where
// they would become blanks, no blank at the ends or two in a row where
// they would be collapsed.
bool alreadyNormalised(WhiteSpace rule, QStringView value) {
    if (rule == WhiteSpace::Preserve) return true;
    for (const QChar c : value)
        if (c == u'\t' || c == u'\n' || c == u'\r') return false;
    if (rule == WhiteSpace::Replace) return true;
    if (value.startsWith(u' ') || value.endsWith(u' ')) return false;
    return !value.contains(u"  ");
}

// An NCName of ASCII letters, digits, '_', '-' and '.'.
bool isAsciiNCName(QStringView value) {
    if (value.isEmpty() || !(isAsciiLetter(value.front()) || value.front() == u'_')) return false;
    return std::all_of(value.begin(), value.end(), [](QChar c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'-' || c == u'.';
    });
}

// A query or a percent escape is not covered: '?' or '%' anywhere leaves the value "not sure".
bool isUriPathCharacter(QChar c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~' || c == u'/';
}

// A plain URI: an optional scheme with an optional host, a path of plain
// characters and an optional fragment. Enough for the URIs of signatures.
bool isPlainUri(QStringView value) {
    if (value.isEmpty()) return false;
    const qsizetype hash = value.indexOf(u'#');
    QStringView rest = hash < 0 ? value : value.first(hash);
    const QStringView fragment = hash < 0 ? QStringView() : value.sliced(hash + 1);
    // Without a '#' the fragment is empty and passes. A second '#' falls inside the fragment and
    // is refused there.
    if (!std::all_of(fragment.begin(), fragment.end(), [](QChar c) { return isUriPathCharacter(c) || c == u':'; }))
        return false;
    // The first colon ends the scheme, so "a/b:c" is refused, since '/' cannot stand in a scheme.
    // A port is refused too: its colon stays in the host.
    if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) {
        const QStringView scheme = rest.first(colon);
        if (scheme.isEmpty() || !isAsciiLetter(scheme.front()) ||
            !std::all_of(scheme.begin(), scheme.end(), [](QChar c) {
                return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.';
            }))
            return false;
        rest = rest.sliced(colon + 1);
        if (rest.startsWith(u"//")) {
            rest = rest.sliced(2);
            const qsizetype slash = rest.indexOf(u'/');
            const QStringView host = slash < 0 ? rest : rest.first(slash);
            if (host.isEmpty() || !std::all_of(host.begin(), host.end(), [](QChar c) {
                    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'.';
                }))
                return false;
            rest = slash < 0 ? QStringView() : rest.sliced(slash);
        }
    }
    return std::all_of(rest.begin(), rest.end(), isUriPathCharacter);
}

bool isBase64Letter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'/'; }

// Base64 in whole groups of four without blanks, whose padding leaves no
// stray bits: the form every encoder writes.
bool isCanonicalBase64(QStringView value) {
    if (value.isEmpty() || value.size() % 4 != 0) return false;
    // Counts two '=' at most, so a third one stays among the letters and is refused there. The
    // size, at least 4 by now, keeps the index in range.
    qsizetype padding = 0;
    while (padding < 2 && value[value.size() - 1 - padding] == u'=') ++padding;
    const QStringView letters = value.first(value.size() - padding);
    if (!std::all_of(letters.begin(), letters.end(), isBase64Letter)) return false;
    if (padding == 0) return true;
    // The last letter carries 6 bits. After two '=' only its top 2 are data, so its value must be
    // a multiple of 16: "AQ==" passes, "AB==" does not. After one '=' the top 4 are data, which
    // leaves the multiples of 4.
    const QStringView lastLetters = padding == 2 ? QStringView(u"AQgw") : QStringView(u"AEIMQUYcgkosw048");
    return lastLetters.contains(letters.back());
}

bool primitiveSurelyValid(Primitive primitive, QStringView value, std::vector<QStringView>& ids) {
    switch (primitive) {
    case Primitive::Text:
        return true;
    case Primitive::Id:
        // A repeated ID is refused, not recorded twice. The list keeps views, so the text behind
        // them must outlive it.
        if (!isAsciiNCName(value) || std::find(ids.begin(), ids.end(), value) != ids.end()) return false;
        ids.push_back(value);
        return true;
    case Primitive::AnyUri:
        return isPlainUri(value);
    case Primitive::Base64:
        return isCanonicalBase64(value);
    }
    return false;
}

// Sets of positions among the children: position p stands for "the first
// p children read". One word holds the sets of the usual element; a long
// list (the items of a note) takes a vector of words.
struct WordPositions {
    using Set = std::uint64_t;
    static Set none(size_t) { return 0; }
    // Holds only for p below 64, which childrenMatch ensures by its choice of set.
    static Set only(size_t, size_t p) { return Set(1) << p; }
    static bool isEmpty(Set s) { return s == 0; }
    static bool has(Set s, size_t p) { return (s >> p) & 1; }
    static void add(Set& to, Set from) { to |= from; }
    static bool isSubset(Set part, Set whole) { return (part & ~whole) == 0; }
    // Moves each position whose next child is the wanted one a step on and drops the others. With
    // children {0, 0, 1}, reading child 0 from {0, 1} gives {1, 2}. Each round clears the lowest
    // set bit.
    static Set readChild(Set from, int child, const std::vector<int>& children) {
        Set to = 0;
        for (Set rest = from; rest != 0; rest &= rest - 1) {
            const size_t p = size_t(__builtin_ctzll(rest));
            if (p < children.size() && children[p] == child) to |= Set(1) << (p + 1);
        }
        return to;
    }
};

struct VectorPositions {
    using Set = std::vector<std::uint64_t>;
    // Rounds up to whole words: 65 positions take two.
    static Set none(size_t positions) { return Set((positions + 63) / 64, 0); }
    static Set only(size_t positions, size_t p) {
        Set s = none(positions);
        s[p / 64] |= std::uint64_t(1) << (p % 64);
        return s;
    }
    static bool isEmpty(const Set& s) {
        return std::all_of(s.begin(), s.end(), [](std::uint64_t w) { return w == 0; });
    }
    static bool has(const Set& s, size_t p) { return (s[p / 64] >> (p % 64)) & 1; }
    static void add(Set& to, const Set& from) {
        for (size_t w = 0; w < to.size(); ++w) to[w] |= from[w];
    }
    static bool isSubset(const Set& part, const Set& whole) {
        for (size_t w = 0; w < part.size(); ++w)
            if (part[w] & ~whole[w]) return false;
        return true;
    }
    static Set readChild(const Set& from, int child, const std::vector<int>& children) {
        Set to = none(children.size() + 1);
        for (size_t w = 0; w < from.size(); ++w)
            for (std::uint64_t rest = from[w]; rest != 0; rest &= rest - 1) {
                const size_t p = w * 64 + size_t(__builtin_ctzll(rest));
                // The step may cross into the next word: from p = 63 it sets bit 0 of word 1.
                if (p < children.size() && children[p] == child) to[(p + 1) / 64] |= std::uint64_t(1) << ((p + 1) % 64);
            }
        return to;
    }
};

// Where each position of `from` can get to by reading the particle with
// its bounds over the children.
template <typename Positions>
class ContentReader {
public:
    using Set = typename Positions::Set;
    explicit ContentReader(const std::vector<int>& children) : children_(children) {}

    // Collects the positions after every allowed number of rounds, from min to max. For a particle
    // with min 2 and no upper bound over three equal children, the rounds from {0} give {1}, {2},
    // {3}, and the result is {2, 3}. A particle that can match nothing may leave its positions
    // unchanged, so an unbounded loop needs the subset test to end.
    Set repeated(const Particle& particle, const Set& from) const {
        if (particle.kind == Particle::Element && particle.max == 1) {
            // The usual element, once or optional.
            Set read = Positions::readChild(from, particle.child, children_);
            if (particle.min == 0) Positions::add(read, from);
            return read;
        }
        Set reached = Positions::none(children_.size() + 1);
        // Zero rounds are allowed, so the starting positions count as reached.
        if (particle.min == 0) reached = from;
        Set current = from;
        for (int count = 1; particle.max < 0 || count <= particle.max; ++count) {
            current = once(particle, current);
            if (Positions::isEmpty(current)) break;
            if (count >= particle.min) {
                // Once nothing new is reached, more rounds reach nothing new.
                if (count > particle.min && Positions::isSubset(current, reached)) break;
                Positions::add(reached, current);
            }
        }
        return reached;
    }

private:
    const std::vector<int>& children_;

    Set once(const Particle& particle, const Set& from) const {
        switch (particle.kind) {
        case Particle::Element:
            return Positions::readChild(from, particle.child, children_);
        case Particle::Sequence: {
            Set current = from;
            // Each item starts where the one before could end. An empty set stays empty, even
            // through optional items, so the loop can stop.
            for (const Particle& item : particle.items) {
                current = repeated(item, current);
                if (Positions::isEmpty(current)) break;
            }
            return current;
        }
        case Particle::Choice: {
            Set to = Positions::none(children_.size() + 1);
            // Every alternative starts from the same positions and the results are joined, so two
            // alternatives that begin with the same child are both followed.
            for (const Particle& item : particle.items) Positions::add(to, repeated(item, from));
            return to;
        }
        }
        return Positions::none(children_.size() + 1);
    }
};

// Starts before the first child and asks for the position after the last one. A model that is
// satisfied earlier but leaves children unread does not match.
template <typename Positions>
bool readsAllChildren(const Particle& model, const std::vector<int>& children) {
    const size_t positions = children.size() + 1;
    const auto reached = ContentReader<Positions>(children).repeated(model, Positions::only(positions, 0));
    return Positions::has(reached, children.size());
}

}  // namespace

// The primitive check comes last because it adds the ID to `ids`: a value refused by an earlier
// rule leaves the list unchanged.
bool valueSurelyValid(const SimpleType& type, QStringView value, std::vector<QStringView>& ids) {
    if (!type.known || !alreadyNormalised(type.whiteSpace, value)) return false;
    if (value.size() < type.minLength || value.size() > type.maxLength) return false;
    for (const auto& values : type.enumerations)
        if (std::none_of(values.begin(), values.end(), [value](const QString& v) { return sameText(v, value); }))
            return false;
    for (const auto& patterns : type.patterns)
        if (std::none_of(patterns.begin(), patterns.end(), [value](const XsdPattern& p) { return p.matches(value); }))
            return false;
    return primitiveSurelyValid(type.primitive, value, ids);
}

// n children need n + 1 positions: 63 children fill the 64 bits of one word, and 64 need a vector.
bool childrenMatch(const Particle& model, const std::vector<int>& children) {
    if (children.size() < 64) return readsAllChildren<WordPositions>(model, children);
    return readsAllChildren<VectorPositions>(model, children);
}

}  // namespace xsd

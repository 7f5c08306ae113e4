#!/usr/bin/env python3
"""Holds every built-in card to the rules a program can check against the
dictionaries: each meaning is one EDICT gives for the word in the
question's word class, untagged (not archaic, slang, rude ...), or one the
level's review file approves; no note cut off with "..." or defining the
word by itself; no answer holding two spellings of one word; no な after a
word EDICT gives only as a noun; no word beside its inflection; 24 sets of
50 questions and no word twice; the levels drawn one after another down the
spoken ranking the generator wrote beside the set texts, with the reviewed
basic words in their levels. Needs the Debian
packages edict and wordnet-base.

Usage: check_sets_content.py [SOURCE_DIR]
"""

import os
import re
import sys
import unittest

if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
    sys.exit(__doc__)
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_sets  # noqa: E402  (the parsers of the dictionaries)

CLASS_OF_MARK = {"【名】": "n", "【動】": "v", "【形】": "a", "【副】": "r"}


def read_set(path):
    with open(path, "rb") as f:
        lines = f.read().decode("cp932").split("\r\n")
    assert lines[-1] == "", f"{path}: no CR LF after the last line"
    lines = lines[:-1]
    return [lines[i:i + 6] for i in range(0, len(lines), 6)]


def meaning_fault(word, cls, meaning, edict, review):
    """Why a meaning may not be shown for the word in that class, or None."""
    if meaning in review.approved.get(word, []) or meaning in review.answers.get(word, []):
        return None
    found_tagged = None
    for key, adjective_verb in (((word, cls == "v"), False), ((f"be {word}", True), True)):
        if adjective_verb and cls != "a":
            continue
        for entry, sense, _ in edict.get(key, []):
            if adjective_verb:
                shown = make_sets.verb_as_adjective(entry, sense)
            else:
                shown = make_sets.shown_form(entry, sense, cls)
            if shown != meaning:
                continue
            bad = sense.tags & make_sets.BAD_TAGS
            if not bad:
                return None
            found_tagged = ",".join(sorted(bad))
    if found_tagged:
        return f"only in senses tagged {found_tagged}"
    return "not given by EDICT for this word in this word class"


def headwords(edict):
    """Headword (kanji, or kana of a kana-only entry) -> its entries."""
    found = {}
    for hits in edict.values():
        for entry, _, _ in hits:
            for head in {entry.kanji, entry.kana}:
                if head:
                    found.setdefault(head, {})[id(entry)] = entry
    return {head: list(entries.values()) for head, entries in found.items()}


def word_forms(word):
    return {word, word + "s", word + "es", word + "ed", word + "d", word + "ing",
            word[:-1] + "ing", word + word[-1] + "ed", word + word[-1] + "ing",
            word[:-1] + "ies", word[:-1] + "ied"}


class Checker:
    """The checks, apart from the files, so they can be tried on a fixture."""

    def __init__(self, edict, wordnet, reviews, heads=None):
        self.edict = edict
        self.wordnet = wordnet
        self.reviews = reviews
        self.heads = heads if heads is not None else headwords(edict)

    def spelling_twins(self, meanings):
        """Pairs of meanings that are one word spelt two ways: EDICT gives
        them the same reading and the same first sense (十分、充分)."""
        twins = []
        for i, a in enumerate(meanings):
            for b in meanings[i + 1:]:
                ba, bb = make_sets.bare_meaning(a), make_sets.bare_meaning(b)
                if ba == bb:
                    continue
                main_a, main_b = self.main_entry(ba), self.main_entry(bb)
                if main_a and main_b and (main_a.kana, main_a.senses[0].glosses) == (
                        main_b.kana, main_b.senses[0].glosses):
                    twins.append(f"{a}、{b}")
        return twins

    def main_entry(self, head):
        """The entry a kanji headword is read by: its common one, else its
        first (角 is read かど, though EDICT also reads it すみ)."""
        entries = [e for e in self.heads.get(head, []) if e.kanji == head and e.senses]
        entries.sort(key=lambda e: (not e.common, e.line_no))
        return entries[0] if entries else None

    def noun_with_na(self, meaning):
        """A meaning written with な though EDICT gives its word in no
        adjectival-noun class (突然な is written 突然の where EDICT says so)."""
        if not meaning.endswith("な") or len(meaning) < 2 or meaning in self.heads:
            return False  # おかしな is a word of its own
        entries = self.heads.get(meaning[:-1], [])
        return bool(entries) and not any("adj-na" in sense.pos
                                          for e in entries for sense in e.senses)

    def card_faults(self, level, word, answer, note):
        faults = []
        cls = CLASS_OF_MARK.get(note[:3])
        if cls is None:
            return [f"{word}: note has no word-class mark: {note}"]
        if not re.search(r"[A-Za-z]{2}", note[3:]):
            faults.append(f"{word}: note has no English definition")
        if note.rstrip().endswith("..."):
            faults.append(f"{word}: note cut off: {note}")
        # The leading wording, without its examples and remarks, must not
        # use the word it defines ("keep in a certain state").
        wording = re.sub(r'\([^()]*\)', "", re.sub(r'"[^"]*"', "", note[3:])).split(";")[0]
        if set(re.findall(r"[a-z]+", wording.lower())) & word_forms(word):
            faults.append(f"{word}: note defines the word by itself: {note}")
        meanings = answer.split("、")
        for twins in self.spelling_twins(meanings):
            faults.append(f"{word}: two spellings of one word: {twins}")
        for meaning in meanings if cls == "a" else []:
            if self.noun_with_na(meaning):
                faults.append(f"{word}: {meaning}: な after a word EDICT gives only as a noun")
        review = self.reviews.get(level, make_sets.Review())
        for meaning in answer.split("、"):
            if len(meaning) < 2 and not re.match(r"[\u4e00-\u9fff]", meaning):
                faults.append(f"{word}: fragment {meaning}")
            why = meaning_fault(word, cls, meaning, self.edict, review)
            if why:
                faults.append(f"{word}: {meaning}: {why}")
        if make_sets.is_negative_word(word, self.wordnet, note[3:], cls) and not all(
                make_sets.NEGATION.search(m) for m in meanings):
            faults.append(f"{word}: negative word answered without negation: {answer}")
        return faults

    def inflection_faults(self, words):
        faults = []
        for word in sorted(words):
            for base in sorted(self.wordnet.bases(word) & words):
                faults.append(f"{word} is an inflection of {base}, also asked")
        return faults


def read_ranks(path):
    """word -> (rank, SCOWL band, level or None) from the generator's table."""
    ranks = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            rank, word, _, band, level = line.rstrip("\n").split("\t")
            ranks[word] = (int(rank), int(band), None if level == "-" else int(level))
    return ranks


def level_faults(levels, ranks, basic=None):
    """Whether the levels were drawn one after another down the spoken
    ranking: each asked word ranked and marked with its level, every word of
    a level heard more often than every word of the next, no word of
    SCOWL's two commoner bands in Level 3. A word of the basic list (word ->
    level) is asked in its level wherever it ranks, unless a rule or a
    review left it out (level - in the ranking). levels: level -> words."""
    basic = basic or {}
    faults = []
    asked = {w: level for level, words in levels.items() for w in words}
    for level, words in sorted(levels.items()):
        for word in sorted(words):
            if word not in ranks:
                faults.append(f"{word}: not in the ranking")
            elif ranks[word][2] != level:
                faults.append(f"{word}: asked in level {level}, ranked for {ranks[word][2]}")
            elif level == 3 and ranks[word][1] <= 20:
                faults.append(f"{word}: a basic word (SCOWL band {ranks[word][1]}) in level 3")
    for word, level in sorted(basic.items()):
        if word not in ranks:
            faults.append(f"{word}: a listed basic word that is not in the ranking")
        elif asked.get(word, level) != level or ranks[word][2] not in (level, None):
            faults.append(f"{word}: a basic word of level {level} asked in level"
                          f" {asked.get(word, ranks[word][2])}")
    for level in sorted(levels)[:-1]:
        # The basic words come in out of rank order; the others keep it.
        ranked = lambda words: [(ranks[w][0], w) for w in words if w in ranks and w not in basic]
        last = max(ranked(levels[level]))
        first = min(ranked(levels[level + 1]))
        if last > first:
            faults.append(f"level {level} asks {last[1]} (rank {last[0]}), level {level + 1}"
                          f" asks the commoner {first[1]} (rank {first[0]})")
    return faults


class Inputs:
    edict = None
    wordnet = None

    @classmethod
    def load(cls):
        if cls.edict is None:
            for path, package in ((make_sets.EDICT, "edict"),
                                  (make_sets.WORDNET_DIR, "wordnet-base")):
                if not os.path.exists(path):
                    raise AssertionError(f"{path} missing: install the Debian package {package}")
            cls.edict = make_sets.read_edict(make_sets.EDICT)
            cls.wordnet = make_sets.WordNet(make_sets.WORDNET_DIR)
        return cls


class CheckerCatchesFaults(unittest.TestCase):
    """A small fixture of bad cards: each must be reported."""

    @classmethod
    def setUpClass(cls):
        inputs = Inputs.load()
        review = make_sets.Review()
        review.approved["sister"] = ["姉"]
        cls.checker = Checker(inputs.edict, inputs.wordnet, {1: review})

    def test_bad_cards_are_reported(self):
        cases = [
            # word, answer, note, the fault expected in the report
            ("accurate", "正確", "【形】free from error", "正確: not given"),  # noun for an adjective
            ("distinguish", "識別", "【動】mark as different", "識別: not given"),
            ("egg", "殻", "【名】an ovum", "tagged arch"),
            ("desert", "変節、脱営", "【名】arid land", "変節: not given"),
            ("dance", "踊り", "【名】", "no English definition"),
            ("never", "いつも", "【副】not ever", "without negation"),
            ("egg", "卵", "an ovum", "no word-class mark"),
            ("accurate", "正確な", "【形】(of ideas, images, representations, expressions)...",
             "note cut off"),
            ("keep", "保つ", "【動】keep in a certain state \"keep clean\"", "by itself"),
            ("deserve", "値する", "【動】be worthy or deserving", "by itself"),
            ("enough", "十分な、充分な", "【形】as much as is needed", "two spellings"),
            ("stretch", "伸びる、延びる", "【動】become longer", "two spellings"),
            ("true", "問題な", "【形】a source of difficulty", "問題な: な after a word"),
        ]
        for word, answer, note, expected in cases:
            with self.subTest(word=word, answer=answer):
                faults = self.checker.card_faults(1, word, answer, note)
                self.assertTrue(any(expected in f for f in faults), faults)

    def test_good_cards_pass(self):
        cases = [
            ("accurate", "正確な", "【形】free from error"),
            ("similar", "似ている", "【形】alike"),
            ("egg", "卵", "【名】an ovum"),
            ("sister", "姉", "【名】a female sibling"),  # approved in the review
            # The word inside an example or a remark is no circle.
            ("father", "父", "【名】a male parent (also a term of address to your father)"),
            ("sudden", "突然な", "【形】happening without warning \"a sudden storm\""),
            ("begin", "始まる、始める", "【動】take the first step"),  # two words, one kanji
        ]
        for word, answer, note in cases:
            with self.subTest(word=word):
                self.assertEqual(self.checker.card_faults(1, word, answer, note), [])

    def test_levels_out_of_ranking_order(self):
        ranks = {"go": (0, 10, 1), "eat": (1, 10, 1), "desk": (2, 10, 2), "egg": (3, 20, 2),
                 "polynomial": (4, 35, 3), "kitchen": (5, 20, 3)}
        self.assertEqual(level_faults({1: {"go", "eat"}, 2: {"desk", "egg"},
                                       3: {"polynomial"}}, ranks), [])
        faults = level_faults({1: {"go", "desk"}, 2: {"eat", "egg"},
                               3: {"polynomial", "kitchen", "deem"}}, ranks)
        for expected in ("desk: asked in level 1", "eat: asked in level 2",
                         "kitchen: a basic word", "deem: not in the ranking",
                         "level 1 asks desk (rank 2), level 2 asks the commoner eat"):
            self.assertTrue(any(expected in f for f in faults), (expected, faults))

    def test_basic_words_in_their_level(self):
        # zoo ranks after the Level 3 word polynomial but is listed for Level 2,
        # gun ranks into Level 1 but is listed for Level 2, and pen was left out
        # by a rule (level -): all honoured.
        ranks = {"go": (0, 10, 1), "gun": (1, 10, 2), "eat": (2, 10, 1), "desk": (3, 10, 2),
                 "polynomial": (4, 35, 3), "zoo": (5, 35, 2), "pen": (6, 10, None),
                 "yellow": (7, 10, 2), "snow": (8, 20, None)}
        basic = {"zoo": 2, "gun": 2, "pen": 2, "yellow": 1}
        levels = {1: {"go", "eat"}, 2: {"gun", "desk", "zoo", "yellow"}, 3: {"polynomial"}}
        faults = level_faults(levels, ranks, basic)
        self.assertEqual(faults, ["yellow: a basic word of level 1 asked in level 2"])
        # Left out of its level though ranked for it, or listed but never ranked.
        ranks["snow"] = (8, 20, 2)
        faults = level_faults({1: {"go", "eat"}, 2: {"gun", "desk", "zoo", "yellow"},
                               3: {"polynomial", "snow"}}, ranks,
                              dict(basic, yellow=2, snow=2, colour=1))
        for expected in ("snow: asked in level 3, ranked for 2",
                         "snow: a basic word of level 2 asked in level 3",
                         "colour: a listed basic word that is not in the ranking"):
            self.assertTrue(any(expected in f for f in faults), (expected, faults))

    def test_word_beside_its_inflection(self):
        faults = self.checker.inflection_faults({"bake", "baked", "absorb", "funds", "fund",
                                                 "go", "went", "egg"})
        self.assertEqual(faults, ["baked is an inflection of bake, also asked",
                                  "funds is an inflection of fund, also asked",
                                  "went is an inflection of go, also asked"])


class BuiltInSets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        inputs = Inputs.load()
        review_dir = os.path.join(ROOT, "tools", "review")
        reviews = {level: make_sets.read_review(level, review_dir) for level in (1, 2, 3)}
        cls.checker = Checker(inputs.edict, inputs.wordnet, reviews)
        text_dir = os.path.join(ROOT, "tools", "sets-text")
        cls.sets = {name[:-4]: read_set(os.path.join(text_dir, name))
                    for name in sorted(os.listdir(text_dir)) if name.endswith(".txt")}

    def test_names_and_sizes(self):
        expected = [f"Level {level} Part {part:02d}"
                    for level, count in ((1, 5), (2, 13), (3, 6)) for part in range(1, count + 1)]
        self.assertEqual(sorted(self.sets), expected)
        for name, blocks in self.sets.items():
            self.assertEqual(len(blocks), 50, name)

    def test_no_word_twice_nor_beside_its_inflection(self):
        words = [block[1] for blocks in self.sets.values() for block in blocks]
        self.assertEqual(len(words), len(set(words)),
                         sorted({w for w in words if words.count(w) > 1}))
        self.assertEqual(self.checker.inflection_faults(set(words)), [])

    def test_levels_follow_the_spoken_ranking(self):
        ranks = read_ranks(os.path.join(ROOT, "tools", "sets-text", make_sets.RANKS_FILE))
        levels = {}
        for name, blocks in self.sets.items():
            levels.setdefault(int(name.split()[1]), set()).update(b[1] for b in blocks)
        basic = make_sets.read_basic_words(os.path.join(ROOT, "tools", "review",
                                                        "basic-words.txt"))
        self.assertEqual(level_faults(levels, ranks, basic), [])

    def test_basic_words_first_and_no_academic_ones(self):
        levels = {}
        for name, blocks in self.sets.items():
            for block in blocks:
                levels[block[1]] = int(name.split()[1])
        # Words a beginner learns in the first school years, which the
        # written-text ranking once left out or put late.
        for word in ("come", "go", "eat", "drink", "sleep", "buy", "money", "mother", "father",
                     "today", "tomorrow", "week", "new", "bad", "happy", "dog", "cat"):
            self.assertEqual(levels.get(word), 1, word)
        for word in ("food", "book", "car", "hot", "cold", "teacher", "student"):
            self.assertIn(levels.get(word), (1, 2), word)
        for word in ("establish", "obtain", "determine", "indicate", "seek", "individual",
                     "polynomial", "allotment", "deem"):
            self.assertNotIn(levels.get(word), (1, 2), word)

    def test_every_card_keeps_the_rules(self):
        faults = []
        for name, blocks in self.sets.items():
            level = int(name.split()[1])
            for block in blocks:
                faults += self.checker.card_faults(level, block[1], block[2], block[3])
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

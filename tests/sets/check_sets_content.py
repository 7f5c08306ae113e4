#!/usr/bin/env python3
"""Holds every built-in card to the rules a program can check against the
dictionaries: each meaning is one EDICT gives for the word in the
question's word class, untagged (not archaic, slang, rude ...), or one the
level's review file approves; no word beside its inflection; 24 sets of 50
questions and no word twice. Needs the Debian packages edict and
wordnet-base.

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


class Checker:
    """The checks, apart from the files, so they can be tried on a fixture."""

    def __init__(self, edict, wordnet, reviews):
        self.edict = edict
        self.wordnet = wordnet
        self.reviews = reviews

    def card_faults(self, level, word, answer, note):
        faults = []
        cls = CLASS_OF_MARK.get(note[:3])
        if cls is None:
            return [f"{word}: note has no word-class mark: {note}"]
        if not re.search(r"[A-Za-z]{2}", note[3:]):
            faults.append(f"{word}: note has no English definition")
        review = self.reviews.get(level, make_sets.Review())
        for meaning in answer.split("、"):
            if len(meaning) < 2 and not re.match(r"[\u4e00-\u9fff]", meaning):
                faults.append(f"{word}: fragment {meaning}")
            why = meaning_fault(word, cls, meaning, self.edict, review)
            if why:
                faults.append(f"{word}: {meaning}: {why}")
        if make_sets.is_negative_word(word, self.wordnet, note[3:], cls) and not all(
                make_sets.NEGATION.search(m) for m in answer.split("、")):
            faults.append(f"{word}: negative word answered without negation: {answer}")
        return faults

    def inflection_faults(self, words):
        faults = []
        for word in sorted(words):
            for base in sorted(self.wordnet.bases(word) & words):
                faults.append(f"{word} is an inflection of {base}, also asked")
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
        ]
        for word, answer, note in cases:
            with self.subTest(word=word):
                self.assertEqual(self.checker.card_faults(1, word, answer, note), [])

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

    def test_every_card_keeps_the_rules(self):
        faults = []
        for name, blocks in self.sets.items():
            level = int(name.split()[1])
            for block in blocks:
                faults += self.checker.card_faults(level, block[1], block[2], block[3])
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

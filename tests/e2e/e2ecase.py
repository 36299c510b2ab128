"""A test case with one desktop for the whole module and one program run per test."""

import re
import unittest

from harness import Desktop, log
from program import Program, save_failure_screenshot


class DesktopTestCase(unittest.TestCase):
    desktop = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop().__enter__()
        cls.addClassCleanup(cls.desktop.close)

    def setUp(self):
        log(f"-- {self.id().split('.', 1)[1]}")

    def start(self, env=None):
        program = Program(self.desktop, env)
        self.addCleanup(program.stop)
        return program

    def tearDown(self):
        # By tear-down time a failure or error of this test is already in the result.
        result = self._outcome.result
        if any(test is self for test, _ in result.errors + result.failures):
            save_failure_screenshot(self.desktop, re.sub(r"\W+", "_", self.id()))

    def check(self, what, actual, expected):
        """assertEqual that says what it checked."""
        self.assertEqual(actual, expected, what)
        log(f"ok: {what}: {actual!r}")


def main():
    unittest.main(verbosity=2)

"""The Windows form on a screen shorter than itself: centred across, and with its title bar
at the top of the work area rather than above it, out of reach."""

from winecase import WineTestCase, main


class TestShortScreen(WineTestCase):
    screen = (640, 200)

    def test_title_bar_on_the_screen(self):
        program = self.start()
        x, y, width, height = program.form["rect"]
        wx, wy, ww, wh = program.form["work_area"]
        self.assertGreater(height, wh, "the form fits the screen; nothing to test")
        self.check("the frame's top is the work area's", y, wy)
        self.assertLessEqual(abs((x - wx) - (wx + ww - x - width)), 1, "centred across")
        title_bar = program.form["title_bar"]
        self.assertGreaterEqual(title_bar[1], wy, f"title bar {title_bar} above the work area")


if __name__ == "__main__":
    main()

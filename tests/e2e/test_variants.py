"""The same program at twice the scale and in other locales."""

from e2ecase import DesktopTestCase, main
from harness import log, shared_numbers
from program import extents, descendants, states
from test_window import BLACK, GREY, LINES, WHITE, drawing_origin

PALETTE = {GREY, BLACK, (128, 128, 128), WHITE}


def body_corners():
    """The squares of drawing pixels that the body's rounded corners take, as (left, top,
    size), from the shared description of the drawing."""
    drawing = shared_numbers()["drawing"]
    body = drawing["body"]
    left, top, width, height = body["left"], body["top"], body["width"], body["height"]
    size = int(float(drawing["cornerRadius"]) + 0.999)
    return [(x, y, size) for x in (left, left + width - size) for y in (top, top + height - size)]


def control_boxes(program):
    """Every visible control's box, relative to the window."""
    fx, fy, _, _ = extents(program.frame)
    boxes = []
    for accessible in descendants(program.frame):
        if "showing" in states(accessible):
            x, y, width, height = extents(accessible)
            boxes.append((accessible.getRoleName(), x - fx, y - fy, width, height))
    return boxes


class TestVariants(DesktopTestCase):
    def test_double_scale(self):
        normal = self.start()
        normal_window = normal.window_geometry()
        normal_boxes = control_boxes(normal)
        normal_shot = normal.screenshot()
        nx, ny = drawing_origin(normal_shot, normal.picture())
        normal.stop()

        double = self.start({"QT_SCALE_FACTOR": "2"})
        window = double.window_geometry()
        self.check("window size at scale 2", window[2:],
                   (normal_window[2] * 2, normal_window[3] * 2))
        # Accessible boxes are in device-independent pixels: the same layout as at scale 1.
        self.check("every control where it was, in device-independent pixels",
                   control_boxes(double), normal_boxes)

        shot = double.screenshot()
        fx, fy, _, _ = extents(double.frame)
        px, py, _, _ = extents(double.picture())
        box = (window[0] + 2 * (px - fx), window[1] + 2 * (py - fy))
        dx, dy = next((box[0] + i, box[1] + i) for i in range(10)
                      if shot.pixel(box[0] + i, box[1] + i) == GREY)
        # At scale 2 the drawing is drawn from its shapes. Away from the lines, the lists and
        # the body's rounded corners, every drawing pixel is a 2 x 2 block of the same palette
        # colour as at scale 1; in a corner the edge is smooth: shades between the palette's.
        corners = body_corners()

        def in_corner(x, y):
            return any(cx <= x < cx + size and cy <= y < cy + size for cx, cy, size in corners)
        smooth = set()
        for y in range(57, 140):
            for x in range(0, 84):
                block = {shot.pixel(dx + 2 * x + i, dy + 2 * y + j)
                         for i in (0, 1) for j in (0, 1)}
                if in_corner(x, y):
                    smooth |= block - PALETTE
                    continue
                expected = normal_shot.pixel(nx + x, ny + y)
                if block != {expected} or expected not in PALETTE:
                    self.fail(f"drawing pixel {x},{y}: {block} at scale 2, {expected} at 1")
        self.assertGreaterEqual(len(smooth), 3, f"the body's corners are not smooth: {smooth}")
        log(f"ok: drawing rows 57..139, columns 0..83 are exact 2 x 2 blocks but in the body's "
            f"corners, which show {len(smooth)} shades in between")

        for start, (x2, y2) in LINES:
            end_block = {shot.pixel(dx + 2 * x2 + i, dy + 2 * y2 + j) for i in (0, 1) for j in (0, 1)}
            self.assertIn(BLACK, end_block, f"line to {x2},{y2} does not reach its mark")
            step_x = 1 if x2 > start[0] else -1
            beyond = shot.pixel(dx + 2 * (x2 + step_x) + 1, dy + 2 * (y2 + 2) + 1)
            self.check(f"inside the mark past the end of the line to {x2},{y2}", beyond, WHITE)

    def test_locales(self):
        cases = [("de_DE.UTF-8", "4,7μＨです。", "1.000Ｈです。"),
                 ("ja_JP.UTF-8", "4.7μＨです。", "1,000Ｈです。"),
                 ("C.UTF-8", "4.7μＨです。", "1,000Ｈです。")]
        for lang, decimal, grouped in cases:
            program = self.start({"LANG": lang})
            program.calculate_by_keys((4, 7, 10))
            self.check(f"{lang}: yellow violet gold", program.result_text(), decimal)
            program.calculate_by_keys((1, 0, 8))
            self.check(f"{lang}: brown black grey", program.result_text(), grouped)
            program.stop()

    def test_separators_drawn(self):
        """Separators that the Japanese face lacks come from a face that has them: a small
        mark between the digits, not an empty box as tall as they are."""
        cases = [("ar_EG.UTF-8", (4, 7, 10), "4\u066b7μＨです。", 1),
                 ("fa_IR.UTF-8", (9, 9, 9), "99\u066c000Ｈです。", 2)]
        for lang, indexes, expected, separator in cases:
            program = self.start({"LANG": lang})
            program.calculate_by_keys(indexes)
            self.check(f"{lang}: result text", program.result_text(), expected)
            glyphs = glyph_boxes(program.screenshot(), extents(program.result_field()))
            digit, mark = glyphs[0], glyphs[separator]
            log(f"{lang}: first digit {digit}, separator {mark} (x, y, width, height)")
            self.assertLess(mark[3], digit[3] * 0.6,
                            f"{lang}: the separator is drawn as tall as a digit: a missing glyph")
            program.stop()


def glyph_boxes(shot, box):
    """The dark ink of the text in a light box, as the boxes (x, y, width, height) of its
    connected pieces, from left to right."""
    x, y, width, height = box
    inset = 3  # inside the field's border
    dark = {(i, j) for i in range(x + inset, x + width - inset)
            for j in range(y + inset, y + height - inset) if sum(shot.pixel(i, j)) < 3 * 100}
    boxes = []
    while dark:
        piece, todo = set(), [dark.pop()]
        while todo:
            i, j = todo.pop()
            piece.add((i, j))
            for neighbour in ((i + di, j + dj) for di in (-1, 0, 1) for dj in (-1, 0, 1)):
                if neighbour in dark:
                    dark.remove(neighbour)
                    todo.append(neighbour)
        xs, ys = [i for i, _ in piece], [j for _, j in piece]
        boxes.append((min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
    return sorted(boxes)


if __name__ == "__main__":
    main()

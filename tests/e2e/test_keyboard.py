"""The whole task from the keyboard alone, with what a screen reader hears of it."""

from e2ecase import DesktopTestCase, main
from harness import log
from program import EventRecorder, Program, labelled_by


class TestKeyboard(DesktopTestCase):
    def test_whole_task(self):
        program = self.start()
        combos = program.lists()
        self.assertEqual(program.focused(), program.picture())

        with EventRecorder("object:property-change:accessible-name") as recorder:
            # Tab to each list and choose with the arrow keys: yellow, violet, gold.
            for combo, downs, colour in zip(combos, (5, 8, 11), ("黄", "紫", "金")):
                program.tab_to(combo)
                program.key(*["Down"] * downs)
                self.check(f"{labelled_by(combo)} shows its colour as its name", combo.name,
                           colour)
            program.tab_to(program.button())
            program.key("space")
            self.check("result after Space on 計算", program.result_text(), "4.7μＨです。")
            event = recorder.wait_for(lambda e: e[1] == "label" and "4.7μＨです。" in e[2],
                                      what="the result's name-change event")
            log(f"ok: screen readers are told: {event}")

        # The About box: Alt reaches the menu bar, Return opens its one command.
        program.key("alt")
        program.key("Return")
        dialog = program.wait_dialog()
        self.check("Alt, Return opens", dialog.name, "ばーじょん情報")
        program.key("Return")
        program.wait_no_dialog()
        log("ok: Return closes the About box")

    def test_warning_closes_with_return(self):
        program = self.start()
        program.tab_to(program.button())
        program.key("space")
        self.check("Space on 計算 with nothing chosen", program.wait_dialog().name, "こんちは。")
        program.key("Return")
        program.wait_no_dialog()
        self.check("result field still blank", program.result_text(), "")


if __name__ == "__main__":
    main()

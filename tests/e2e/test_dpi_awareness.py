"""The saver's DPI awareness as Wine takes it from the built saver's manifest.

The saver asks the platform nothing about DPI (it must load on Windows 95);
its manifest declares it aware of each monitor's scale. What shows of that
under Wine 8: the user32 start-up of the saver's process reads the
dpiAwareness setting of the 2016 namespace (its "graphics" trace names the
value; the 2005 dpiAware element is read only where that one is missing),
and a process that carries the same manifest reports itself aware of each
monitor's scale. Wine reports that for a process whatever its manifest says
(unaware included), and it has one scale for every monitor, so the report
shows nothing of the manifest by itself; the trace does.
"""
import os
import re

import harness

DPI_PROGRAM = os.path.join(harness.BUILD_DIR, "tests", "e2e", "dpiawareness.exe")
PER_MONITOR = 2  # PROCESS_PER_MONITOR_DPI_AWARE, DPI_AWARENESS_PER_MONITOR_AWARE


class DpiAwareness(harness.SaverTestCase):
    def setUp(self):
        super().setUp()
        harness.turn_sound_off(self)

    def test_the_saver_starts_with_its_manifest_asking_for_each_monitors_scale(self):
        saver = self.start_saver("/s", env={"WINEDEBUG": "+graphics"}, name="dpi-saver")
        self.wait_for_saver_window()
        harness.key("space")
        self.assertEqual(saver.wait(), 0)
        with open(saver.log.name, errors="replace") as log:
            found = re.findall(r"dpiaware_init got (dpiAware\w*)=L\"([^\"]*)\"", log.read())
        self.assertIn(("dpiAwareness", "PerMonitorV2, PerMonitor"), found)

    def test_a_process_with_the_manifest_reports_per_monitor_awareness(self):
        output = harness.wine(DPI_PROGRAM, repeatable=True).stdout
        answers = dict(line.split("=", 1) for line in output.split())
        self.assertEqual(answers.get("IsProcessDPIAware"), "1")
        self.assertEqual(answers.get("GetProcessDpiAwareness"), str(PER_MONITOR))
        self.assertEqual(answers.get("GetAwarenessFromDpiAwarenessContext"), str(PER_MONITOR))


if __name__ == "__main__":
    harness.main()

"""The built saver while the monitors' layout changes under it, in worlds of
tests/support/monitors-env: the last of the world's monitors is turned off
and on again with xrandr while the saver runs.

After each change the saver's window covers the new virtual screen; the
desktop picture it took at its start stays where it was on the screen, and
what the picture does not hold (a monitor that was off when the canvas last
changed) shows black, since nothing is captured again; the pattern goes on,
mirrored about the new virtual screen's centre lines, with the credit line at
its bottom centre; the change never ends the saver, and a key still does.

Wine 8 tells no window of a change made outside it (xrandr): it only reports
the new layout to whoever asks. So once Wine reports it, the test sends the
saver the WM_DISPLAYCHANGE that Windows sends every top-level window. The
pointer rests on the primary monitor, and the worlds are those where the
monitor turned off does not hold the virtual screen's top-left corner: where
it does, X moves the other monitors about its screen, and the pointer with
them, and the saver sees that move before Wine reports the new layout (it
ends then, as on any move; a move that comes once the new layout is reported
does not end it, see tests/win32/monitors.cpp).
"""
import os
import signal
import subprocess

import numpy

import harness
from harness import WM_KEYDOWN, WM_MOUSEMOVE, wait_for
from test_pattern import frame_between_ticks

WM_DISPLAYCHANGE = 0x007E
TRUE_COLOUR_BITS = 32
CREDIT_RISE = 16  # the credit line's top above the bottom edge

START = tuple(int(n) for n in os.environ["MEANDRA_VIRTUAL_SCREEN"].split(","))
MONITORS = [tuple(int(n) for n in part.split(",")) for part in os.environ["MEANDRA_MONITOR_RECTS"].split(";")]
# Each output as (name, mode, X position), in the order of MONITORS.
OUTPUTS = [tuple(entry.split(":")) for entry in os.environ["MEANDRA_MONITOR_OUTPUTS"].split()]
PRIMARY = MONITORS[0]


def bounds(monitors):
    """The virtual screen of these monitors: left, top, width, height."""
    left, top = min(m[0] for m in monitors), min(m[1] for m in monitors)
    return left, top, max(m[2] for m in monitors) - left, max(m[3] for m in monitors) - top


def xrandr(*args):
    subprocess.run(["xrandr", *args], check=True, timeout=30)


def layout_args(outputs):
    """xrandr's arguments for these outputs at the world's own places, the
    others off."""
    args = []
    for name, mode, at in OUTPUTS:
        args += ["--output", name] + (["--mode", mode, "--pos", at] if (name, mode, at) in outputs else ["--off"])
    return args


def mask_of(rects, virtual):
    """The virtual screen's pixels that lie in any of rects."""
    left, top, width, height = virtual
    mask = numpy.zeros((height, width), bool)
    for r in rects:
        mask[max(r[1] - top, 0):max(r[3] - top, 0), max(r[0] - left, 0):max(r[2] - left, 0)] = True
    return mask


def expected_screen(virtual, held):
    """The virtual screen as the saver's canvas holds it: the cover picture
    (which started at the world's virtual screen's corner) wherever the
    picture is still held, black elsewhere."""
    left, top, width, height = virtual
    y, x = numpy.mgrid[top:top + height, left:left + width]
    picture = harness.cut(harness.cover_colour(x - START[0], y - START[1]).astype(numpy.uint8))
    picture[~mask_of(held, virtual)] = 0
    return picture


class LayoutChange(harness.TracedInputTestCase):
    def setUp(self):
        super().setUp()
        harness.turn_sound_off(self)
        self.addCleanup(xrandr, *layout_args(OUTPUTS))

    def show_cover(self):
        process = self.start([harness.PROBE, "cover", "all"], "cover-all", stdout=subprocess.PIPE)
        if not process.popen.stdout.readline().strip():
            raise AssertionError("probe cover window did not start")
        picture, on = expected_screen(START, MONITORS), mask_of(MONITORS, START)
        wait_for(lambda: numpy.array_equal(harness.screenshot("cover")[:START[3], :START[2]][on], picture[on]),
                 "the monitors to show the cover picture")

    def saver_over(self, virtual):
        left, top, width, height = virtual
        rect = (left, top, left + width, top + height)
        return wait_for(lambda: [w for w in harness.saver_windows() if w["rect"] == rect and w["visible"]],
                        f"the saver window over {rect}")[0]

    def change_layout(self, saver, window, outputs, monitors):
        """Sets the layout, waits for Wine to report it, and tells the saver."""
        xrandr(*layout_args(outputs))
        virtual = bounds(monitors)
        expected = f"{len(monitors)} {virtual[0]} {virtual[1]} {virtual[2]} {virtual[3]}"
        wait_for(lambda: harness.probe("screens").strip() == expected, f"Wine to report the layout {expected}")
        harness.probe("post", window["hwnd"], WM_DISPLAYCHANGE, TRUE_COLOUR_BITS,
                      (virtual[3] << 16) | virtual[2])
        self.wait_handled(saver, WM_DISPLAYCHANGE, "the change of layout")
        self.assert_still_running(saver)
        return virtual

    def check_screen(self, name, virtual, monitors, held):
        """The saver's window, frozen, over the new virtual screen: the picture
        where it was, black where it has none, the pattern about the centre."""
        left, top, width, height = virtual
        expected, on = expected_screen(virtual, held), mask_of(monitors, virtual)

        def shown():
            return harness.screenshot("growing")[:height, :width]

        def grown():
            footprint = numpy.any(shown() != expected, axis=-1) & on
            return all(footprint[mask_of([m], virtual)].sum() > 1500 for m in monitors)

        wait_for(grown, "the pattern to grow on every monitor", interval=0.1)
        pids = harness.wine_pids("meandra.scr")
        try:
            shot, asymmetric, compared, _ = frame_between_ticks(self, name, expected,
                                                             slice(CREDIT_RISE, height - CREDIT_RISE), on)
        finally:
            for pid in pids:
                os.kill(pid, signal.SIGCONT)
        footprint = numpy.any(shot != expected, axis=-1) & on
        for m in monitors:
            here = mask_of([m], virtual)
            self.assertGreater(int((~footprint & here).sum()), int(here.sum()) // 2,
                               f"{name}: the picture where it was, black elsewhere, around the pattern on {m}")
        for line, count, pixels in zip(("vertical", "horizontal"), asymmetric, compared):
            self.assertGreater(pixels, 500, f"{name}: pattern pixels to compare about the {line} centre line")
            self.assertEqual(count, 0, f"{name}: symmetric about the new {line} centre line")
        white = numpy.argwhere((shot[height - CREDIT_RISE:] == 255).all(axis=-1) & on[height - CREDIT_RISE:])
        self.assertGreater(len(white), 0, f"{name}: white credit letters at the bottom")
        middle = (white[:, 1].min() + white[:, 1].max() + 1) / 2
        self.assertLess(abs(middle - width / 2), 24, f"{name}: the credit line centred at {middle} of {width}")

    def test_last_monitor_off_and_on_again(self):
        self.show_cover()
        corner = (PRIMARY[2] - 1, PRIMARY[3] - 1)
        harness.mouse_to(corner[0] - START[0], corner[1] - START[1])
        saver = self.start_traced("/s")
        window = self.saver_over(START)
        self.wait_handled(saver, WM_MOUSEMOVE, "Wine's own first move, which the saver swallows")

        # Off: the window covers the monitors that are left, which the
        # picture holds.
        left = MONITORS[:-1]
        virtual = self.change_layout(saver, window, OUTPUTS[:-1], left)
        self.saver_over(virtual)
        self.check_screen("last-off", virtual, left, left)

        # On again: the whole virtual screen, the monitor that came back black,
        # as the picture no longer holds it.
        virtual = self.change_layout(saver, window, OUTPUTS, MONITORS)
        self.assertEqual(virtual, START)
        self.saver_over(virtual)
        self.check_screen("last-on", virtual, MONITORS, left)

        harness.key("space")
        self.assert_ends_on(saver, {WM_KEYDOWN})


if __name__ == "__main__":
    harness.main()

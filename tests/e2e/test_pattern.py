"""The pattern as the built saver draws it full-screen over a known picture,
frozen and compared pixel for pixel with the pattern model.

The model (tests/support/patternmodel.cpp) runs the saver's own pattern code,
so this shows that the built saver puts on the screen what its pattern code
computes from the seed it took from the clock: the seed must be a
millisecond of the UTC day within the saver's start, and the Wine world runs
in a time zone other than UTC (tests/support/wine-env), so a seed taken from
local time finds no match. The steps shown are two for each timer message the
saver window handled up to the freeze, counted in Wine's message trace. The
pattern's own rules are checked by the host tests against worked values
(tests/host/pattern_test.cpp, random_test.cpp, golden_test.cpp).

The preview's pixels are not checked here: Wine shows nothing of a child
window that another process draws. The Win32 test of the window procedure
checks them in-process (tests/win32/patternwindow_test.cpp), and
test_preview the preview window's form and life.
"""
import datetime
import os
import signal
import time

import numpy
from PIL import Image

import harness
from harness import SETTINGS_KEY, wait_for

MODEL = os.path.join(harness.BUILD_DIR, "tests", "e2e", "patternmodel.exe")
SAVER_INTERVAL = 40  # ms between ticks
STEPS_PER_TICK = 2
WM_TIMER = 0x0113
CREDIT_RISE = 16  # the credit line's top above the bottom edge


def ms_of_day_utc():
    now = datetime.datetime.now(datetime.timezone.utc)
    return ((now.hour * 60 + now.minute) * 60 + now.second) * 1000 + now.microsecond // 1000


def freeze_saver(case):
    """Stops the saver's process where it is; it is ended by the case's cleanup."""
    pids = wait_for(lambda: harness.wine_pids("meandra.scr"), "the saver's process")
    for pid in pids:
        os.kill(pid, signal.SIGSTOP)
    case.addCleanup(lambda: [_signal(pid, signal.SIGCONT) for pid in pids])


def _signal(pid, number):
    try:
        os.kill(pid, number)
    except ProcessLookupError:
        pass


def stable_screenshot(name):
    """A screenshot once two in a row agree: anything still on its way to the display has arrived."""
    last = [harness.screenshot(name)]

    def settled():
        shot = harness.screenshot(name)
        same = numpy.array_equal(shot, last[0])
        last[0] = shot
        return same

    wait_for(settled, "the display to settle")
    return last[0]


# Frames taken, at most, to find one at the end of a tick.
FRAME_TRIES = 4


def frame_between_ticks(case, name, picture, band, on=None, trace=None):
    """A settled screenshot of the frozen saver, the asymmetric and compared
    pixels of harness.asymmetric_pixels, and timer_ticks(trace) at the
    freeze (None without a trace). A tick hands its balls to the display in
    groups, so that a saver frozen in the middle of a tick can show some of
    its mirror images and not the others: such a frame is let go and another
    one taken. A pattern drawn about the wrong lines shows in every frame.
    The saver stays frozen after the frame returned."""
    for attempt in range(FRAME_TRIES):
        pids = wait_for(lambda: harness.wine_pids("meandra.scr"), "the saver's process")
        freeze_saver(case)
        shot = stable_screenshot(name)[:picture.shape[0], :picture.shape[1]]
        ticks = timer_ticks(trace) if trace is not None else None
        asymmetric, compared = harness.asymmetric_pixels(shot, picture, band, on)
        if asymmetric == [0, 0] or attempt + 1 == FRAME_TRIES:
            return shot, asymmetric, compared, ticks
        print(f"{name}: frame {attempt + 1} is not symmetric ({asymmetric}), taken in the middle of a tick; "
              "taking another", flush=True)
        for pid in pids:
            _signal(pid, signal.SIGCONT)
        time.sleep(0.1)


def timer_ticks(trace):
    """(handled, begun): the saver window's timer messages whose handling had
    returned by the freeze, and those it had begun (one more when the freeze
    came in the middle of a tick)."""
    ticks = [m for m in trace.messages() if m.message == WM_TIMER and m.name == "{screensaver}"]
    handled = sum(m.kind == "returned" for m in ticks)
    return handled, len(ticks) - handled


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def find_seed(shot, name, width, height, mono, seeds, max_steps):
    """(seed, steps) candidates whose last ball shows in the shot."""
    path = os.path.join(harness.OUT, name + ".ppm")
    Image.fromarray(shot).save(path)
    args = ["search", width, height, mono, seeds[0], seeds[1], max_steps, windows_path(path), 0, 0, width, height]
    result = harness.wine(MODEL, *(str(a) for a in args), timeout=300)
    return [tuple(int(n) for n in line.split()[1:]) for line in result.stdout.splitlines()
            if line.startswith("candidate")]


def render_model(name, width, height, mono, seed, steps):
    """The model's pattern after `steps` steps and its mask: 0 untouched, 1 ball, 2 credit text."""
    out, mask = (os.path.join(harness.OUT, f"{name}-model.{ext}") for ext in ("ppm", "pgm"))
    args = ["render", width, height, mono, seed, steps, windows_path(out), windows_path(mask)]
    harness.wine(MODEL, *(str(a) for a in args))
    return numpy.asarray(Image.open(out).convert("RGB")), numpy.asarray(Image.open(mask))


class PatternTestCase(harness.SaverTestCase):
    def setUp(self):
        super().setUp()
        harness.turn_sound_off(self)

    def end_processes(self):
        """Ends this run's programs (the frozen saver too), so that the next run starts afresh."""
        for process in self.processes:
            process.kill()
        self.processes.clear()
        harness.end_strays("meandra.scr")

    def store_mode(self, mono):
        harness.reg_add(SETTINGS_KEY, "mono", "REG_DWORD", mono)

    def run_and_freeze(self, name, grown, picture, band):
        """Starts the full-screen saver, lets it draw until grown() says enough,
        freezes it at the end of a tick; returns (shot, asymmetric and compared
        pixels, seed range, step bound, timer ticks)."""
        before = ms_of_day_utc()
        saver = self.start_saver("/s", name=name, env=harness.MESSAGE_TRACE)
        # The saver reads the clock for its seed while it handles WM_CREATE:
        # the trace shows the return within a few milliseconds, which keeps
        # the seeds to search few.
        trace = harness.MessageTrace(saver)
        wait_for(lambda: trace.handled(harness.WM_CREATE, name="{screensaver}"), "the saver window's creation",
                 interval=0.01)
        after = ms_of_day_utc()
        full = (0, 0, harness.DESKTOP_WIDTH, harness.DESKTOP_HEIGHT)
        wait_for(lambda: [w for w in harness.saver_windows() if w["rect"] == full], "the full-screen saver window")
        if after < before:
            self.skipTest("the run crossed midnight UTC")
        wait_for(grown, "the pattern to grow", interval=0.1)
        shot, asymmetric, compared, ticks = frame_between_ticks(self, name, picture, band, trace=trace)
        frozen = ms_of_day_utc()
        # Room for twice the steps that two a tick give, by the clock and by
        # the ticks counted, so that a saver drawing more a tick is still
        # matched, and told by the count of its steps.
        bound = max((frozen - before) // SAVER_INTERVAL, ticks[1]) + 2
        return shot, (asymmetric, compared), (before, after), 2 * STEPS_PER_TICK * bound, ticks

    def match_in_either_mode(self, shot, name, width, height, stored_mono, seeds, max_steps):
        """The one (mono, seed, steps) that explains the shot; the stored mode is tried first."""
        for mono in (stored_mono, 1 - stored_mono):
            found = find_seed(shot, f"{name}-m{mono}", width, height, mono, seeds, max_steps)
            if found:
                return mono, found
        self.fail(f"no seed in {seeds} and no step count up to {max_steps} explains {name}.png")

    def run_in_both_modes(self):
        for stored_mono in (1, 0):
            with self.subTest(mono=stored_mono):
                try:
                    self.run_one(stored_mono)
                finally:
                    self.end_processes()

    def check_mode(self, stored_mono, mono):
        self.assertEqual(mono, stored_mono, "the saver drew in the stored colour mode")


class FullScreen(PatternTestCase):
    def test_pattern_over_the_desktop_is_the_model_pattern_for_the_clock_seed(self):
        self.run_in_both_modes()

    def run_one(self, stored_mono):
        self.store_mode(stored_mono)
        cover, _ = self.start_cover()
        picture = harness.cover_picture()
        wait_for(lambda: numpy.array_equal(harness.screenshot("cover"), picture), "the cover picture")
        name = f"fullscreen-mono{stored_mono}"
        width, height = harness.DESKTOP_WIDTH, harness.DESKTOP_HEIGHT
        # Mirror-symmetric about both centre lines, away from the credit line
        # at the bottom and its mirror image at the top.
        band = slice(CREDIT_RISE, height - CREDIT_RISE)
        shot, (asymmetric, compared), seeds, max_steps, (handled, begun) = self.run_and_freeze(
            name, lambda: numpy.any(harness.screenshot("growing") != picture, axis=-1).sum() > 20000, picture, band)

        footprint = numpy.any(shot != picture, axis=-1)
        self.assertGreater(footprint.sum(), 5000, "the pattern has grown")
        self.assertGreater((~footprint).sum(), width * height // 3, "the desktop picture shows around it")
        self.assertGreater(sum(compared), 5000, "pattern pixels to compare")
        self.assertEqual(asymmetric, [0, 0], "the pattern is symmetric")

        mono, found = self.match_in_either_mode(shot, name, width, height, stored_mono, seeds, max_steps)
        self.check_mode(stored_mono, mono)
        wrong = []
        for seed, steps in found:
            model, mask = render_model(name, width, height, mono, seed, steps)
            balls, untouched = mask == 1, mask == 0
            wrong_balls = int((shot[balls] != model[balls]).any(axis=-1).sum())
            wrong_desktop = int((shot[untouched] != picture[untouched]).any(axis=-1).sum())
            if wrong_balls == wrong_desktop == 0:
                break
            wrong.append((seed, steps, wrong_balls, wrong_desktop))
        else:
            self.fail(f"no candidate (seed, steps, wrong ball pixels, wrong desktop pixels) matches: {wrong}")
        # Two steps for each timer message: the frame shows whole ticks only
        # (one frozen in the middle of a tick's hand-over was let go), those
        # handled, or one more when the freeze came after the tick's drawing
        # and before its return was traced.
        self.assertGreater(handled, 0, "timer messages in the trace")
        self.assertLessEqual(begun, handled + 1)
        self.assertIn(steps, {STEPS_PER_TICK * handled, STEPS_PER_TICK * begun},
                      f"{steps} steps shown after {handled} timer messages handled ({begun} begun)")
        text = shot[mask == 2]
        self.assertTrue((text == harness.cut([255, 255, 255])).all(axis=-1).any(), "white credit letters")


if __name__ == "__main__":
    harness.main()

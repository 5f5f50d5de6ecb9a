"""The tune's restart when its file, or the whole temporary folder, is taken
away from under a running saver (from outside Wine, which lets a file go
that the sequencer still holds open). The end of play is posted by hand:
Wine's silent sequencer never ends a play by itself (see test_music.py).
The restart must fail to open, stay silent, not reopen the device again and
again, and leave the saver running until a key ends it.
"""
import os
import shutil

import harness
import test_music as music
from harness import wait_for

# A restart that fails at once counts as a play that ended at once; three in
# a row end the restarts. The restart itself and its own stop's notice make two.
MOST_OPENS = 3


class TuneTakenAway(music.SoundCase):
    def setUp(self):
        super().setUp()
        music.set_sound(1)

    def restart_without(self, take_away):
        saver, trace = self.start_traced("/s")
        [window] = self.wait_for_saver_window()
        self.wait_for_play(trace)
        take_away()
        before = len(trace.commands())
        harness.probe("post", window["hwnd"], music.MM_MCINOTIFY, 1, 1)
        wait_for(lambda: "MCI_OPEN" in trace.names()[before:], "the restart's open")
        music.SoundOn.wait_until_quiet(trace)
        after = trace.names()[before:]
        self.assertEqual(after[:3], ["MCI_STOP", "MCI_CLOSE", "MCI_OPEN"])
        self.assertLessEqual(after.count("MCI_OPEN"), MOST_OPENS)
        self.assertNotIn("MCI_PLAY", after, "nothing was opened to play")
        self.assertTrue(saver.running())
        harness.key("space")
        self.assertEqual(saver.wait(), 0)
        # Nothing was open to stop at the end.
        self.assertEqual(trace.names()[before + len(after):], [])

    def test_file_deleted(self):
        self.restart_without(lambda: os.remove(self.unix_path))
        self.assertFalse(os.path.exists(self.unix_path))

    def test_folder_taken_away(self):
        folder = os.path.dirname(self.unix_path)
        away = folder + ".away"

        def take_away():
            os.remove(self.unix_path)
            os.rename(folder, away)
            self.addCleanup(lambda: os.path.isdir(away) and (shutil.rmtree(folder, ignore_errors=True),
                                                             os.rename(away, folder)))

        self.restart_without(take_away)
        self.assertFalse(os.path.exists(folder), "the saver made no folder of its own")


if __name__ == "__main__":
    harness.main()

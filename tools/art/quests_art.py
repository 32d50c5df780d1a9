"""Pictures of the daily and story quests, the settings screen and the mailbox."""

from items import gem, paw, pill_button, square_button
from svgkit import OUTLINE, darken, document, lighten, line_style, sparkle, star, style

UI = "Resources_moved/UI"
QUESTS = "任務系統"


def _scroll_symbol():
    """A quest scroll with a tick."""
    return (f'<rect x="40" y="34" width="80" height="92" rx="10" {style("#fffaf0", width=5)}/>'
            f'<rect x="32" y="28" width="96" height="18" rx="9" {style("#ffd34e", width=5)}/>'
            f'<path d="M54,70 H106 M54,90 H92" {line_style(width=5)}/>'
            f'<path d="M88,104 L98,114 L120,88" {line_style("#4caf50", 9)}/>')


def _gear_symbol():
    """A cogwheel."""
    teeth = "".join(
        f'<rect x="72" y="26" width="16" height="22" rx="4" transform="rotate({a} 80 80)" {style("#fffaf0", width=4)}/>'
        for a in range(0, 360, 45))
    return (teeth + f'<circle cx="80" cy="80" r="36" {style("#fffaf0", width=5)}/>'
            f'<circle cx="80" cy="80" r="14" {style("#8fd3ff", width=5)}/>')


def _envelope_symbol():
    """A letter with a heart seal."""
    return (f'<rect x="30" y="46" width="100" height="72" rx="10" {style("#fffaf0", width=5)}/>'
            f'<path d="M32,50 L80,90 L128,50" {line_style(width=5)}/>'
            f'<circle cx="80" cy="90" r="12" {style("#ff8fab", width=4)}/>')


def claimed_stamp():
    """The red stamp on a claimed quest: a double ring plate; its word is a text over it, in
    the player's language."""
    return document((0, 0, 208, 100), 208, 100,
                    '<rect x="6" y="6" width="196" height="88" rx="30" fill="#ffffff" fill-opacity="0.9" '
                    'stroke="#e0524f" stroke-width="8"/>'
                    '<rect x="18" y="18" width="172" height="64" rx="20" fill="none" stroke="#e0524f" stroke-width="3"/>')


def daily_package():
    """The all-quests reward: a wrapped box with a bow and sparkles."""
    return document((0, 0, 256, 256), 256, 256,
                    f'<rect x="48" y="110" width="160" height="114" rx="16" {style("#ff9ec4")}/>'
                    f'<rect x="36" y="82" width="184" height="42" rx="12" {style("#ffb6d2")}/>'
                    f'<rect x="114" y="82" width="28" height="142" fill="#ffd34e" stroke="{OUTLINE}" stroke-width="6"/>'
                    f'<path d="M128,82 C92,36 60,56 80,82 M128,82 C164,36 196,56 176,82" {line_style(width=9)}/>'
                    + paw(128, 170, 0.45, lighten("#ff9ec4", 0.5)) + sparkle(214, 58, 20, "#fff3a6")
                    + sparkle(40, 66, 12, "#fff3a6"))


def quest_row(width=480, height=104):
    """The band behind one quest."""
    return document((0, 0, width, height), width, height,
                    f'<rect x="4" y="8" width="{width - 8}" height="{height - 12}" rx="24" fill="{darken("#f5c98a", 0.25)}"/>'
                    f'<rect x="4" y="4" width="{width - 8}" height="{height - 12}" rx="24" fill="#fffaf2" '
                    f'stroke="#f5c98a" stroke-width="4"/>')


def progress_track(width=240, height=28):
    return document((0, 0, width, height), width, height,
                    f'<rect x="2" y="2" width="{width - 4}" height="{height - 4}" rx="{(height - 4) / 2}" fill="#eadccb" '
                    f'stroke="{darken("#eadccb", 0.25)}" stroke-width="3"/>')


def progress_fill(width=240, height=28):
    return document((0, 0, width, height), width, height,
                    f'<rect x="2" y="2" width="{width - 4}" height="{height - 4}" rx="{(height - 4) / 2}" fill="#ffb38a"/>'
                    f'<rect x="14" y="6" width="{width - 28}" height="6" rx="3" fill="#ffffff" opacity="0.5"/>')


def switch(on, width=150, height=72):
    """An on/off switch: a pill track with a round knob."""
    track = "#8ed98a" if on else "#cfc6cc"
    knob_x = width - height / 2 if on else height / 2
    return document((0, 0, width, height), width, height,
                    f'<rect x="4" y="6" width="{width - 8}" height="{height - 10}" rx="{(height - 10) / 2}" {style(track, width=5)}/>'
                    f'<circle cx="{knob_x}" cy="{height / 2 + 1}" r="{height / 2 - 10}" {style("#ffffff", width=5)}/>')


def mail_card(width=460, height=200):
    return document((0, 0, width, height), width, height,
                    f'<rect x="4" y="8" width="{width - 8}" height="{height - 12}" rx="26" fill="{darken("#ffd0dc", 0.25)}"/>'
                    f'<rect x="4" y="4" width="{width - 8}" height="{height - 12}" rx="26" fill="#fffafc" '
                    f'stroke="#ffb6c8" stroke-width="4"/>' + star(width - 34, 32, 12, fill="#ffd0dc", width=3))


def add_pictures(pictures):
    pictures[f"{UI}/home_quest.png"] = square_button(_scroll_symbol(), "#ffb38a")
    pictures[f"{UI}/home_settings.png"] = square_button(_gear_symbol(), "#8fd3ff")
    pictures[f"{UI}/home_mailbox.png"] = square_button(_envelope_symbol(), "#ff9ec4")
    pictures[f"{UI}/switch_on.png"] = switch(True)
    pictures[f"{UI}/switch_off.png"] = switch(False)
    pictures[f"{UI}/quest_tab_on.png"] = pill_button("", "#fff1de", 200, 84)
    pictures[f"{UI}/quest_tab_off.png"] = pill_button("", "#8a5636", 200, 84)
    pictures[f"{UI}/mail_card.png"] = mail_card()
    pictures[f"{QUESTS}/已領取.png"] = claimed_stamp()
    pictures[f"{QUESTS}/每日禮包.png"] = daily_package()
    pictures[f"{QUESTS}/任務列.png"] = quest_row()
    pictures[f"{QUESTS}/進度條底.png"] = progress_track()
    pictures[f"{QUESTS}/進度條.png"] = progress_fill()
    pictures[f"{QUESTS}/水晶.png"] = document((0, 0, 256, 256), 256, 256, gem())

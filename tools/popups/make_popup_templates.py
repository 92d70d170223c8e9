#!/usr/bin/env python3
"""Writes the four reward pop-up templates (resources/ui/Win_LevelupWindow.json,
Win_CashWindow.json, Win_DiamondBoxWindow.json, Win_WelcomeBackWindow.json).

They share one layout: a 640 x 800 wooden panel centred over the mask, the
title ribbon, a picture with a turning burst of light behind it, a line of
text, the amount with a diamond, and two buttons; the ad button carries its
grey cover "bg_None". Run it from the source tree after changing the layout:

    python3 tools/popups/make_popup_templates.py resources/ui
"""
import json
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "resources/ui"
BROWN = "#6B3A1E"

def rt(size=None, pos=(0, 0), amin=(0.5, 0.5), amax=None, pivot=None, offmin=None, offmax=None):
    t = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin)}
    if pivot: t["pivot"] = list(pivot)
    if offmin is not None:
        t["offsetMin"] = list(offmin); t["offsetMax"] = list(offmax)
    else:
        t["sizeDelta"] = list(size); t["anchoredPosition"] = list(pos)
    return t

def node(name, transform, components=(), children=(), active=True):
    n = {"name": name, "layer": 5}
    if not active: n["active"] = False
    n["transform"] = transform
    n["components"] = list(components)
    if children: n["children"] = list(children)
    return n

def image(sprite=None, sliced=False, color=None, raycast=False, aspect=False):
    c = {"type": "Image"}
    if sprite: c["sprite"] = "Atlas/UI/" + sprite
    if sliced: c["imageType"] = "Sliced"
    if color: c["color"] = color
    if aspect: c["preserveAspect"] = True
    c["raycastTarget"] = raycast
    return c

def text(s, size, color=(1, 1, 1, 1), bold=True, align="MiddleCenter"):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align,
         "horizontalOverflow": "Overflow", "color": list(color) if not isinstance(color, str) else color,
         "raycastTarget": False}
    if bold: c["fontStyle"] = "Bold"
    return c

def outline(color, d=3):
    return {"type": "Outline", "effectColor": color, "effectDistance": [d, -d]}

def label(name, s, size, size_rect, pos=(0, 4), color=(1, 1, 1, 1), out=None, amin=(0.5, 0.5), bold=True):
    comps = [text(s, size, color, bold)]
    if out: comps.append(outline(out, 3 if size >= 40 else 2))
    return node(name, rt(size_rect, pos, amin), comps)

def button(name, sprite, size, pos, children):
    return node(name, rt(size, pos), [image(sprite, True, raycast=True), {"type": "Button"}], children)

GREEN_OUT = [0.10, 0.38, 0.08, 1]
BLUE_OUT = [0.06, 0.22, 0.50, 1]
GREY_OUT = [0.35, 0.35, 0.38, 1]

def ad_button(name, size, pos, caption):
    w, h = size
    return button(name, "Btn_bg@2x", size, pos, [
        node("Icon", rt((64, 64), (-w / 2 + 58, 4)), [image("IconAd", aspect=True)]),
        label("Txt", caption, 46, (w - 110, h - 20), (30, 6), out=GREEN_OUT),
        # The grey cover: shown while no ad is ready. It takes no presses of
        # its own, so a press still reaches the button.
        node("bg_None", rt(None, amin=(0, 0), amax=(1, 1), offmin=(0, 0), offmax=(0, 0)),
             [image("button00", True)], [
                node("Icon", rt((64, 64), (-w / 2 + 58, 4)), [image("IconAd", color=[0.55, 0.55, 0.58, 0.9], aspect=True)]),
                label("Txt", caption, 46, (w - 110, h - 20), (30, 6), color=[0.93, 0.93, 0.95, 1], out=GREY_OUT),
             ]),
    ])

def plain_button(name, sprite, size, pos, caption, out, fsize=44):
    w, h = size
    return button(name, sprite, size, pos, [label("Txt", caption, fsize, (w - 30, h - 20), (0, 6), out=out)])

def reward_row(y):
    return [
        node("RewardBg", rt((340, 116), (0, y)), [image("BarBg", True, color=[1, 1, 1, 0.28])]),
        node("IconDiamond", rt((92, 92), (-92, y + 2)), [image("Diamond", aspect=True)]),
        node("TxtGet", rt((200, 100), (-36, y + 4), pivot=(0, 0.5)),
             [text("0", 68, [1, 1, 1, 1], True, "MiddleLeft"), outline([0.36, 0.16, 0.06, 1], 3)]),
    ]

def window(cls, root, size, title, icon, tip, buttons, icon_y=150, tip_y=-5, row_y=-105, title_size=50):
    w, h = size
    box_children = [
        node("Rays", rt((400, 400), (0, icon_y)), [image("PopupRays", color=[1, 1, 1, 0.9]),
             {"type": "RotateSelfProxy", "Speed": 18, "Direct": [0, 0, -1]}]),
        node("Icon", rt((220, 220), (0, icon_y)), [image(icon, aspect=True)]),
        node("Title", rt((600, 130), (0, 14), amin=(0.5, 1)), [image("WindowTitle", True)], [
            label("txtTitle", title, title_size, (460, 90), (0, 10), out=[0.45, 0.1, 0.05, 1]),
        ]),
        node("TxtTip", rt((w - 110, 80), (0, tip_y)), [
            {**text(tip, 31, BROWN, True), "horizontalOverflow": "Wrap"}]),
    ] + reward_row(row_y) + buttons
    return {
        "name": cls, "layer": 5,
        "transform": rt(None, amin=(0, 0), amax=(1, 1), offmin=(0, 0), offmax=(0, 0)),
        "components": [
            {"type": cls},
            {"type": "WindowInfo", "windowType": "Modal", "animType": "ScaleAndAlpha", "closeAnimType": "Scale",
             "animTime": 0.25, "mask": True, "group": 0},
            {"type": "CanvasGroup"},
        ],
        "children": [node(root, rt(size, (0, 30)), [image("WindowBg", True, raycast=True)], box_children)],
    }

H = 800
side = lambda x: (x, -H / 2 + 100)
pair = lambda other, other_caption, ad_name, times: [
    plain_button("BtnNo", "BtnBlue", (250, 112), side(-145), other_caption, BLUE_OUT),
    ad_button(ad_name, (250, 112), side(145), times)]
wins = {
    "LevelupWindow": window("LevelupWindow", "box", (640, H), "LEVEL UP!", "PopupStar",
        "Well done! Claim your level-up reward.", pair("BtnNo", "Claim", "BtnAd", "×3")),
    "CashWindow": window("CashWindow", "box", (640, H), "BONUS!", "PopupGift",
        "Watch a short video to get a diamond bonus.",
        [ad_button("BtnAd", (330, 112), (0, -H / 2 + 205), "Get"),
         plain_button("BtnNo", "button00", (250, 72), (0, -H / 2 + 100), "No, thanks", GREY_OUT, 28)],
        icon_y=178, tip_y=18, row_y=-80),
    "DiamondBoxWindow": window("DiamondBoxWindow", "Bg", (640, H), "DIAMOND BOX", "PopupChest",
        "The box is full of diamonds!", pair("BtnNo", "Collect", "Btn_coin", "×5"),
        title_size=44),
    "WelcomeBackWindow": window("WelcomeBackWindow", "Bg", (640, H), "WELCOME BACK!", "PopupClock",
        "Your survivors kept working while you were away.", pair("BtnNo", "Collect", "Btn_coin", "×2"),
        title_size=44),
}

# Written compactly, as the hand-made templates are: a node's own fields on
# one line each, small objects and lists inline.
def compact(v, indent=0):
    pad = "  " * indent
    inline = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if len(inline) + len(pad) <= 110 or not isinstance(v, (dict, list)):
        return inline
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + "  " + compact(x, indent + 1) for x in v) + "\n" + pad + "]"
    return "{\n" + ",\n".join(pad + "  " + json.dumps(k) + ": " + compact(x, indent + 1)
                              for k, x in v.items()) + "\n" + pad + "}"

for name, j in wins.items():
    with open(os.path.join(OUT, "Win_%s.json" % name), "w") as f:
        f.write(compact(j) + "\n")

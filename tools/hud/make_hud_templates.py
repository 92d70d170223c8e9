#!/usr/bin/env python3
"""Writes the HUD's and the upgrade screen's window templates
(resources/ui/Win_GameWindow.json, Win_UpgradeWindow.json), laid out on the
750 x 1334 reference canvas for a portrait phone. Run it from the source tree
after changing the layout; the files it writes are committed.

    python3 tools/hud/make_hud_templates.py [RESOURCE_UI_FOLDER]
"""
import json
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join("resources", "ui")

def dump(obj, ind=0):
    sp="  "*ind
    if isinstance(obj, dict):
        # small dicts of scalars / scalar lists on one line
        flat=json.dumps(obj, ensure_ascii=False)
        if len(flat)+len(sp) <= 124 and not any(isinstance(v,(dict,)) or (isinstance(v,list) and any(isinstance(x,(dict,list)) for x in v)) for v in obj.values()):
            return flat
        items=[]
        for k,v in obj.items():
            items.append(sp+"  "+json.dumps(k)+": "+dump(v, ind+1).lstrip())
        return "{\n"+",\n".join(items)+"\n"+sp+"}"
    if isinstance(obj, list):
        if all(not isinstance(x,(dict,list)) for x in obj):
            return json.dumps(obj)
        return "[\n"+",\n".join(sp+"  "+dump(x, ind+1).lstrip() for x in obj)+"\n"+sp+"]"
    return json.dumps(obj, ensure_ascii=False)


def write(name, root):
    path = os.path.join(OUT, name)
    with open(path + ".tmp", "w") as f:
        f.write(dump(root) + "\n")
    os.replace(path + ".tmp", path)
    print("make_hud_templates: wrote", path)

L=5
def rt(anchorMin=(0.5,0.5), anchorMax=None, pivot=None, size=(0,0), pos=(0,0), **kw):
    d={"type":"RectTransform","anchorMin":list(anchorMin),"anchorMax":list(anchorMax or anchorMin)}
    if pivot: d["pivot"]=list(pivot)
    d["sizeDelta"]=list(size); d["anchoredPosition"]=list(pos)
    d.update(kw); return d
def stretch(**kw):
    return {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0], **kw}
def node(name, transform, components=None, children=None, active=True):
    n={"name":name,"layer":L}
    if not active: n["active"]=False
    n["transform"]=transform
    if components: n["components"]=components
    if children: n["children"]=children
    return n
def img(sprite=None, sliced=False, ray=False, color=None, aspect=False, **kw):
    d={"type":"Image"}
    if sprite: d["sprite"]="Atlas/UI/"+sprite
    if sliced: d["imageType"]="Sliced"
    if aspect: d["preserveAspect"]=True
    if color: d["color"]=color
    d["raycastTarget"]=ray
    d.update(kw); return d
def text(t, size, align="MiddleCenter", color=(1,1,1,1), bold=True, overflow=True):
    d={"type":"Text","text":t,"fontSize":size}
    if bold: d["fontStyle"]="Bold"
    d["alignment"]=align
    if overflow: d["horizontalOverflow"]="Overflow"
    d["color"]=list(color); d["raycastTarget"]=False
    return d
def outline(c=(0.1,0.12,0.2,1), dist=(2,-2)):
    return {"type":"Outline","effectColor":list(c),"effectDistance":list(dist)}
def label(name, t, size, pos=(0,0), box=(200,50), align="MiddleCenter", anchor=(0.5,0.5), oc=(0.1,0.12,0.2,1), od=(2,-2), color=(1,1,1,1)):
    return node(name, rt(anchor, size=box, pos=pos), [text(t,size,align,color), outline(oc,od)])
def button(target):
    return {"type":"Button","targetGraphic":target}
def pulse(lo=0.9, hi=1.08, speed=0.5):
    return {"type":"ScaleProxy","minScale":lo,"maxScale":hi,"speed":speed}



def game_window():
    # ---- counters along the top ----
    res_children=[]
    for i,(key,icon) in enumerate([("Wood","Wood"),("Stone","Stone"),("Sand","Sand"),("Diamond","Diamond")]):
        x=-267+i*178
        res_children.append(node(key+"Bg", rt(size=(164,60), pos=(x+8,0)), [img("PanelDark", sliced=True)]))
        iconname = "fish" if key=="Diamond" else key+"Icon"
        res_children.append(node(iconname, rt(size=(68,68), pos=(x-62,2)), [img(icon, aspect=True)]))
        res_children.append(node("txt"+key, rt(size=(108,56), pos=(x+24,0)), [text("0",34), outline((0.05,0.08,0.12,1),(2,-2))]))
    res=node("Res", rt((0,1),(1,1),pivot=(0.5,1),size=(0,84),pos=(0,-22)), None, res_children)

    # ---- level, bar and level-up ----
    level=node("Level", rt((0.5,1),size=(710,90),pivot=(0.5,1),pos=(0,-114)), None, [
        node("progressbar", rt(size=(440,40), pos=(-50,0)), [img("BarBg", sliced=True)], [
            node("fill", stretch(offsetMin=[6,5], offsetMax=[-6,-5]),
                 [img("BarFill", fillMethod="Horizontal", imageType="Filled", fillAmount=0.0)]),
            node("txtExp", rt(size=(300,36), pos=(20,0)), [text("0/160",24), outline((0.1,0.06,0.02,1),(2,-2))]),
        ]),
        node("Badge", rt(size=(104,104), pos=(-290,0)), [img("LevelBadge", aspect=True)]),
        node("txtLevel", rt(size=(90,60), pos=(-290,-3)), [text("1",38), outline((0.45,0.22,0.02,1),(2,-2))]),
        node("UPGRADE", rt(size=(176,76), pos=(262,0)), [button("Level/UPGRADE"), img("BtnYellow", sliced=True, ray=True), pulse(0.94,1.06,0.3)], [
            label("txt", "LEVEL UP", 28, pos=(0,4), box=(170,50), oc=(0.45,0.22,0.02,1)),
        ]),
    ])

    # ---- side buttons ----
    def side(name, sprite, icon, caption, anchor, pos, extra_children=(), comps_extra=()):
        ch=[node("Icon", rt(size=(84,84), pos=(0,10)), [img(icon, aspect=True)]),
            label("txt", caption, 24, pos=(0,-44), box=(130,34))]
        ch += list(extra_children)
        return node(name, rt(anchor, size=(124,124), pos=pos), [button(name), img(sprite, sliced=True, ray=True)] + list(comps_extra), ch)

    upgrade=side("Upgrade","BtnBlue","IconUpgrade","Upgrade",(0,0),(86,548), [
        node("Image (3)", rt(size=(46,46), pos=(52,52)), [img("Badge", aspect=True)]),
        node("Guide", rt(size=(96,96), pos=(0,118)), [img("GuideArrow", aspect=True), pulse(0.88,1.05,0.45)]),
    ])
    fishing=side("fishing","BtnBlue","IconFish","Fishing",(1,0),(-86,548), [
        node("open", rt(size=(66,34), pos=(40,54)), [img("Btn_bg@2x", sliced=True)], [
            label("txt","ON",22,pos=(0,2),box=(60,30),oc=(0.1,0.3,0.1,1))]),
    ])
    speed=side("BtnSpeed","BtnYellow","IconSpeed","x2 Speed",(1,0),(-86,710), [
        node("Ad", rt(size=(44,44), pos=(46,48)), [img("IconAd", aspect=True)]),
    ], [pulse(0.95,1.06,0.3)])

    # ---- the three cards ----
    def card(name, title, icon, x, guide=False):
        lines=[]
        for i,(key,ico) in enumerate([("Wood","Wood"),("Stone","Stone"),("Sand","Sand"),("Gold","Diamond")]):
            lines.append(node(key, rt((0.5,1), size=(204,40), pos=(0,-178-44*i)), [img("PanelDark", sliced=True)], [
                node("icon", rt((0,0.5), size=(46,46), pos=(24,1)), [img(ico, aspect=True)]),
                node("count", rt((0,0.5),(1,0.5), size=(-52,40), pos=(22,0)), [text("0/0",27), outline((0,0,0,1),(2,-2))]),
            ]))
        ch=[node("ImgBtn", stretch(), [img("Btn_bg@2x", sliced=True, ray=True)]),
            node("Title", rt((0.5,1), size=(210,40), pos=(0,-34)), [text(title,29), outline((0.08,0.2,0.08,1),(2,-2))]),
            node("Icon", rt((0.5,1), size=(96,96), pos=(0,-102)), [img(icon, aspect=True)]),
        ] + lines + [
            node("Done", rt((0.5,1), size=(210,44), pos=(0,-190)), [text("All built!",28), outline((0.1,0.1,0.1,1),(2,-2))], active=False),
        ]
        if guide:
            ch.append(node("Guide", rt((0.5,1), size=(100,100), pos=(0,52)), [img("GuideArrow", aspect=True), pulse(0.88,1.05,0.45)]))
        return node(name, rt((0.5,0), pivot=(0.5,0), size=(232,312), pos=(x,24)), [button(name+"/ImgBtn"), {"type":"BuildItem"}], ch)

    cards=[card("land","New Land","icon_sand",-244,True), card("build","Build","icon_tree",0), card("survivors","Survivors","IconSurvivor",244)]

    # ---- the flying bonus and its way points ----
    fly=node("BtnFly", rt(size=(132,132), pos=(-500,300)), [button("BtnFly/Icon"), pulse(0.92,1.08,0.4)], [
        node("Glow", rt(size=(150,150)), [img("FlyDiamond", aspect=True, color=[1,1,1,0.85])]),
        node("Icon", rt(size=(118,118)), [img("IconCash", aspect=True, ray=True)]),
        node("Ad", rt(size=(48,48), pos=(44,-40)), [img("IconAd", aspect=True)]),
    ])
    pos_points=[(-440,200),(-220,330),(0,240),(180,360),(230,300)]
    pos=node("Pos", stretch(), None, [node("P%d"%i, rt(size=(10,10), pos=p)) for i,p in enumerate(pos_points)])
    flypos=node("FlyPos", rt(size=(10,10)))

    # ---- the build panel ----
    def cost_line(key, icon, x):
        return node(key, rt(size=(170,50), pos=(x,-150)), [img("PanelDark", sliced=True)], [
            node("icon", rt((0,0.5), size=(52,52), pos=(26,1)), [img(icon, aspect=True)]),
            label("count","0/0",28,pos=(20,0),box=(110,44),oc=(0,0,0,1))])
    panel=node("building", rt(size=(640,720), pos=(0,60)), [img("WindowBg", sliced=True, ray=True)], [
        node("close", rt((1,1), size=(92,92), pos=(-26,-26)), [button("building/close"), img("BtnClose", ray=True)]),
        node("building", rt(size=(180,180), pos=(0,100)), [img("icon_tree", aspect=True)], [
            label("TxtTittle","Tree",44,pos=(0,150),box=(480,60),oc=(0.35,0.18,0.05,1)),
            node("txtContent", rt(size=(520,90), pos=(0,-120)), [text("",28,"MiddleCenter",(0.36,0.2,0.1,1),False,False)]),
            node("Res", rt(size=(560,60)), None, [cost_line("Wood","Wood",-190), cost_line("Stone","Stone",0), cost_line("Sand","Sand",190)]),
            node("button", rt(size=(280,96), pos=(0,-260)), [button("building/building/button"), img("Btn_bg@2x", sliced=True, ray=True)], [
                label("txt","Build",38,pos=(0,6),box=(260,60),oc=(0.08,0.25,0.08,1)),
                node("button (1)", stretch(), [img("button00", sliced=True, ray=True)], [
                    label("txt","Build",38,pos=(0,6),box=(260,60),oc=(0.25,0.25,0.25,1))]),
            ]),
        ]),
    ])

    root={"name":"GameWindow","layer":L,"transform":stretch(),
          "components":[{"type":"GameWindow"},
                        {"type":"WindowInfo","windowType":"Normal","animType":"None","closeAnimType":"None","group":-1,"IsMainWindow":True},
                        {"type":"CanvasGroup"}],
          "children":[pos, flypos, res, level, upgrade, speed, fishing] + cards + [fly, panel]}
    return root


def upgrade_window():
    brown=(0.36,0.2,0.1,1)
    def item(name, title, desc, icon, y):
        return node(name, rt((0.5,1), size=(580,190), pos=(0,y)), [img("Panel", sliced=True)], [
            node("IconBg", rt((0,0.5), size=(130,130), pos=(86,4)), [img("PanelDark", sliced=True)]),
            node("Icon", rt((0,0.5), size=(108,108), pos=(86,8)), [img(icon, aspect=True)]),
            node("txtLevel", rt((0,0.5), size=(120,40), pos=(86,-52)), [text("Lv.1",28), outline((0.05,0.08,0.12,1),(2,-2))]),
            node("Name", rt((0,0.5), size=(250,44), pos=(288,36)), [text(title,29,"MiddleLeft",brown)]),
            node("Desc", rt((0,0.5), size=(240,70), pos=(284,-22)), [text(desc,21,"UpperLeft",(0.45,0.3,0.18,1),False,False)]),
            node("BtnUpgrade", rt((1,0.5), size=(160,92), pos=(-96,0)), [button("box/Items/%s/BtnUpgrade"%name), img("Btn_bg@2x", sliced=True, ray=True)], [
                node("None", stretch(), [img("button00", sliced=True)]),
                node("Diamond", rt((0,0.5), size=(52,52), pos=(36,4)), [img("Diamond", aspect=True)]),
                node("txtCount", rt((0,0.5),(1,0.5), size=(-62,50), pos=(28,4)), [text("0",34), outline((0.05,0.15,0.05,1),(2,-2))]),
                node("Guide", rt((0.5,1), size=(96,96), pos=(0,50)), [img("GuideArrow", aspect=True), pulse(0.88,1.05,0.45)]),
            ]),
        ])
    box=node("box", rt(size=(660,560), pos=(0,20)), [img("WindowBg", sliced=True, ray=True)], [
        node("Title", rt((0.5,1), size=(470,110), pos=(0,14)), [img("WindowTitle", sliced=True)], [
            node("txt", rt(size=(330,70), pos=(0,12)), [text("Upgrades",42), outline((0.4,0.08,0.04,1),(3,-3))])]),
        node("btnClose", rt((1,1), size=(92,92), pos=(-20,-20)), [button("box/btnClose"), img("BtnClose", ray=True)]),
        node("Items", stretch(offsetMin=[0,0], offsetMax=[0,-84]), None, [
            item("Wave","Wave Speed","Resources drift in faster and more often","IconWave",-108),
            item("Worker","Survivor Speed","Survivors swim and walk faster","IconSpeed",-318),
        ]),
    ])
    root={"name":"UpgradeWindow","layer":L,"transform":stretch(),
          "components":[{"type":"UpgradeWindow"},
                        {"type":"WindowInfo","windowType":"Modal","animType":"None","closeAnimType":"ScaleAndAlpha","animTime":0.18,"mask":True,"group":0},
                        {"type":"CanvasGroup"}],
          "children":[box]}
    return root


if __name__ == "__main__":
    write("Win_GameWindow.json", game_window())
    write("Win_UpgradeWindow.json", upgrade_window())

# The bundled fonts: the content bake copies them into data/fonts, and the text tables are checked against them.
set(HARROWDEL_FONT_DIR /usr/share/fonts CACHE PATH "Where the Debian font packages put their files")
set(HARROWDEL_FONTS
  truetype/vollkorn/Vollkorn-Regular.ttf
  truetype/vollkorn/Vollkorn-Bold.ttf
  truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf
  opentype/noto/NotoSansCJK-Regular.ttc)

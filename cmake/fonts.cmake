# The bundled fonts: the content bake copies them into data/fonts, and the text tables are checked against them.
set(HARROWDEL_FONT_DIR /usr/share/fonts CACHE PATH "Where the Debian font packages put their files")
set(HARROWDEL_FONTS
  truetype/vollkorn/Vollkorn-Regular.ttf
  truetype/vollkorn/Vollkorn-Bold.ttf
  truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf
  truetype/klee/KleeOne-Regular.ttf
  truetype/nanum/NanumMyeongjo.ttf
  truetype/arphic/ukai.ttc
  opentype/noto/NotoSansCJK-Regular.ttc)
# The fallback faces for what players type and the game itself never writes: names and ids in the scripts of the
# keyboards players use, and emoji (drawn in one colour, as the text is). Each face holds one script, so the folder
# stays small.
set(HARROWDEL_FALLBACK_FONTS
  truetype/noto/NotoSansArabic-Regular.ttf
  truetype/noto/NotoSansHebrew-Regular.ttf
  truetype/noto/NotoSansDevanagari-Regular.ttf
  truetype/noto/NotoSansBengali-Regular.ttf
  truetype/noto/NotoSansTamil-Regular.ttf
  truetype/noto/NotoSansTelugu-Regular.ttf
  truetype/noto/NotoSansGujarati-Regular.ttf
  truetype/noto/NotoSansGurmukhi-Regular.ttf
  truetype/noto/NotoSansKannada-Regular.ttf
  truetype/noto/NotoSansMalayalam-Regular.ttf
  truetype/noto/NotoSansSinhala-Regular.ttf
  truetype/noto/NotoSansThai-Regular.ttf
  truetype/noto/NotoSansLao-Regular.ttf
  truetype/noto/NotoSansKhmer-Regular.ttf
  truetype/noto/NotoSansMyanmar-Regular.ttf
  truetype/noto/NotoSansGeorgian-Regular.ttf
  truetype/noto/NotoSansArmenian-Regular.ttf
  truetype/noto/NotoSansEthiopic-Regular.ttf
  truetype/noto/NotoSans-Regular.ttf
  truetype/ancient-scripts/Symbola_hint.ttf)

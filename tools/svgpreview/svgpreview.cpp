// svgpreview: rasterises Pelmora's SVG art with SDL2_image (nanosvg inside, the
// same loader the game uses) and writes two PNGs:
//   <out>/contact_sheet.png  every picture at 96 px and 40 px on the night background
//   <out>/mock_board.png     a 7x9 board with holes, framed by frame/offsets.txt
//   <out>/mock_board_small.png  the same board at 44 px cells
//   <out>/frame_closeups.png  close-ups of the frame joins (200 px cells, x2)
//
// Build:  g++ -std=c++20 tools/svgpreview/svgpreview.cpp \
//           $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/svgpreview
// Run:    /tmp/svgpreview [art_dir=assets/art] [out_dir=/tmp/pelmora_preview]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Each picture is rasterised afresh from its SVG at the exact pixel size wanted, then blitted onto
// an in-memory surface that is saved as PNG, so no window is needed. The art folder in g_art is
// shared by the loaders and must be set before any drawing. contactSheet lists the folders, while
// mockBoard paints a fixed board layer by layer and hands the surface to its caller, which saves
// and frees it. zoomSheet crops a larger mockBoard. An SVG that cannot be opened or rasterised is
// reported on stderr and leaves a gap, and the run goes on.
static std::string g_art;

// ---------------------------------------------------------------- loading
static SDL_Surface* loadSvg(const std::string& rel, int w, int h) {
  std::string path = g_art + "/" + rel;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return nullptr;
  }
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  // The SVG loader does not close the stream, so it is closed here, before the result is tested,
  // to cover the failure path too.
  SDL_RWclose(rw);
  if (!s) {
    std::fprintf(stderr, "cannot rasterise %s: %s\n", path.c_str(), IMG_GetError());
    return nullptr;
  }
  // Conversion makes a second surface, so the first is freed at once. The caller owns the returned
  // one and must free it.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  // Blending lets the transparent parts of a picture show what was drawn beneath it.
  SDL_SetSurfaceBlendMode(c, SDL_BLENDMODE_BLEND);
  return c;
}

// Draw an SVG so that it covers the pixel rectangle [x0,x1)x[y0,y1).
static void put(SDL_Surface* dst, const std::string& rel, int x0, int y0, int x1, int y1) {
  int w = x1 - x0, h = y1 - y0;
  // A rectangle that rounds down to nothing is skipped without a message.
  if (w <= 0 || h <= 0) return;
  SDL_Surface* s = loadSvg(rel, w, h);
  if (!s) return;
  // The blit reads only x and y from this rectangle and never scales, so the size must already be
  // right when loadSvg rasterises.
  SDL_Rect r{x0, y0, s->w, s->h};
  SDL_BlitSurface(s, nullptr, dst, &r);
  SDL_FreeSurface(s);
}

// Draw centred at (cx,cy) with size (w,h) in pixels (floats, edges rounded).
static void putF(SDL_Surface* dst, const std::string& rel, double cx, double cy, double w,
                 double h) {
  // The edges are rounded, not the size, so neighbours that share an edge meet without a gap or
  // overlap. With w = 4.4, centres 10 and 14.4 give 8..12 and 12..17: widths 4 and 5, joined at
  // 12.
  int x0 = (int)std::lround(cx - w / 2), x1 = (int)std::lround(cx + w / 2);
  int y0 = (int)std::lround(cy - h / 2), y1 = (int)std::lround(cy + h / 2);
  put(dst, rel, x0, y0, x1, y1);
}

// The colour overwrites what is there, alpha included, with no blending, so opaque areas need 0xFF
// in the top byte.
static void fill(SDL_Surface* dst, int x, int y, int w, int h, Uint32 argb) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(dst, &r, argb);
}

// ---------------------------------------------------------------- tiny font
static const std::map<char, const char*>& font() {
  // Each glyph is 3 wide and 5 high, stored row by row as 15 characters, with '#' for a set pixel.
  // Index 7 is row 7 / 3 = 2, column 7 % 3 = 1, the centre. A new glyph must keep all its spaces,
  // or the later rows shift.
  static const std::map<char, const char*> f = {
      {'a', " # # ##### ## #"}, {'b', "## # ### # ### "}, {'c', " ###  #  #   ##"},
      {'d', "## # ## ## ### "}, {'e', "####  ## #  ###"}, {'f', "####  ## #  #  "},
      {'g', " ###  # ## # ##"}, {'h', "# ## ##### ## #"}, {'i', "### #  #  # ###"},
      {'j', "  #  #  ## # # "}, {'k', "# ## ### # ## #"}, {'l', "#  #  #  #  ###"},
      {'m', "# ######## ## #"}, {'n', "## # ## ## ## #"}, {'o', " # # ## ## # # "},
      {'p', "## # ### #  #  "}, {'q', " # # ## ###   #"}, {'r', "## # ### # ## #"},
      {'s', " ###   #   ### "}, {'t', "### #  #  #  # "}, {'u', "# ## ## ## ####"},
      {'v', "# ## ## ## # # "}, {'w', "# ## ####### # "}, {'x', "# ## # # # ## #"},
      {'y', "# ## # #  #  # "}, {'z', "###  # # #  ###"}, {'0', "#### ## ## ####"},
      {'1', " # ##  #  # ###"}, {'2', "##   # # #  ###"}, {'3', "##   # #   ### "},
      {'4', "# ## ####  #  #"}, {'5', "####  ##   ### "}, {'6', " ###  #### ####"},
      {'7', "###  # #  #  # "}, {'8', "#### ##### ####"}, {'9', "#### ####  ### "},
      {'_', "            ###"}, {'.', "             # "}, {'-', "      ###      "},
  };
  return f;
}

static void text(SDL_Surface* dst, int x, int y, const std::string& s, Uint32 col, int px = 2) {
  for (char ch : s) {
    // Capitals share the lower-case glyphs. The cast matters because tolower is undefined for
    // negative char values other than EOF.
    char c = (char)std::tolower((unsigned char)ch);
    auto it = font().find(c);
    if (it != font().end()) {
      const char* g = it->second;
      for (int i = 0; i < 15 && g[i]; ++i)
        if (g[i] == '#') fill(dst, x + (i % 3) * px, y + (i / 3) * px, px, px, col);
    }
    // Three columns of glyph and one of space. A character without a glyph still advances, so it
    // shows as a blank.
    x += 4 * px;
  }
}

// ---------------------------------------------------------------- contact sheet
static void contactSheet(const std::string& out) {
  std::vector<std::string> files;
  for (const char* sub : {"jewels", "cells", "frame", "effects", "ui"}) {
    std::vector<std::string> part;
    fs::path d = fs::path(g_art) / sub;
    // A missing folder is left out, and the sheet is made from the rest.
    if (!fs::exists(d)) continue;
    for (auto& e : fs::directory_iterator(d))
      if (e.path().extension() == ".svg")
        part.push_back(std::string(sub) + "/" + e.path().filename().string());
    // Directory iteration has no set order. Sorting within each folder keeps the sheet stable
    // between runs, while the folders stay in the order listed above.
    std::sort(part.begin(), part.end());
    files.insert(files.end(), part.begin(), part.end());
  }
  const int tileW = 170, tileH = 132, cols = 7;
  // Rounds up, so a part-filled last row gets its space: 15 files give (15 + 6) / 7 = 3 rows.
  int rows = ((int)files.size() + cols - 1) / cols;
  int W = cols * tileW + 16, H = rows * tileH + 16;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  fill(sheet, 0, 0, W, H, 0xFF0E0A26);
  if (fs::exists(fs::path(g_art) / "ui/background_play.svg"))
    put(sheet, "ui/background_play.svg", 0, 0, W, H);
  for (size_t i = 0; i < files.size(); ++i) {
    int tx = 8 + (int)(i % cols) * tileW, ty = 8 + (int)(i / cols) * tileH;
    fill(sheet, tx + 2, ty + 2, tileW - 4, tileH - 4, 0xFF18122F);
    // The large copy is 102 - 6 = 96 px and the small one 154 - 114 = 40 px. Both are centred 54
    // px below the tile's top.
    put(sheet, files[i], tx + 6, ty + 6, tx + 102, ty + 102);
    put(sheet, files[i], tx + 114, ty + 34, tx + 154, ty + 74);
    // Drops the folder and the four characters of ".svg", which the extension test above
    // guarantees: "ui/board_back.svg" becomes "board_back".
    std::string name = files[i].substr(files[i].find('/') + 1);
    name = name.substr(0, name.size() - 4);
    text(sheet, tx + 6, ty + 110, name, 0xFFE8DCC0);
  }
  IMG_SavePNG(sheet, (out + "/contact_sheet.png").c_str());
  SDL_FreeSurface(sheet);
  std::printf("wrote %s/contact_sheet.png (%zu pictures)\n", out.c_str(), files.size());
}

// ---------------------------------------------------------------- mock board
struct Piece {
  // All four are in cell units, so one table serves every cell size. w and h are the piece's size;
  // ox and oy shift its centre from the centre of the cell it is placed on.
  double w, h, ox, oy;
};

// Each line holds a name and four numbers: w, h, ox, oy. A line that does not parse is dropped,
// and a repeated name keeps its last values. If the file cannot be opened the map is empty, and
// mockBoard then reports each piece it tries to place.
static std::map<std::string, Piece> readOffsets() {
  std::map<std::string, Piece> m;
  std::ifstream in(g_art + "/frame/offsets.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ss(line);
    std::string name;
    Piece p{};
    if (ss >> name >> p.w >> p.h >> p.ox >> p.oy) m[name] = p;
  }
  return m;
}

// cs is the cell size in pixels, and everything on the board scales with it. Later draws cover
// earlier ones, so the order is background, panel, cells, frame, jewels with their marks, then
// loose effects.
static SDL_Surface* mockBoard(int cs) {
  const int BW = 7, BH = 9;
  bool cell[BW][BH];
  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BH; ++y) cell[x][y] = true;
  // The three gaps exercise different joins: a hole with four inner corners, a missing corner with
  // one, and a side notch with two. zoomSheet lists these places by hand, so its points must
  // follow any change here.
  cell[3][4] = false;  // hole in the middle
  cell[6][0] = false;  // top-right corner missing
  cell[0][6] = false;  // notch in the left side
  // The bounds are tested before the array is read. Places off the board count as empty, which is
  // what gives the outer rim its edges and corners.
  auto isCell = [&](int x, int y) { return x >= 0 && y >= 0 && x < BW && y < BH && cell[x][y]; };

  // At cs = 80 this is 768 by 1280, and the centre of cell (0,0) falls at (144, 280).
  const int W = (int)(cs * 9.6), H = (int)(cs * 16.0);
  SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  fill(img, 0, 0, W, H, 0xFF0E0A26);
  put(img, "ui/background_play.svg", 0, 0, W, H);
  // board origin: centre of cell (0,0)
  const double ox = (W - BW * cs) / 2.0 + cs / 2.0, oy = cs * 3.0 + cs / 2.0;
  auto cx = [&](double x) { return ox + x * cs; };
  auto cy = [&](double y) { return oy + y * cs; };
  // panel behind the board: 760x940 units of 1/100 cell, centred on the board
  putF(img, "ui/board_back.svg", cx(3), cy(4), 7.6 * cs, 9.4 * cs);

  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BH; ++y) {
      if (!cell[x][y]) continue;
      int layers = 1;
      // Numbers the five cells from x = 2 in each of the last three rows, wrapping after nine:
      // (2,6) gives 1, (2,7) gives 6, (5,7) gives 9 and (6,7) gives 1 again.
      if (y >= 6 && x >= 2) layers = 1 + ((x - 2) + (y - 6) * 5) % 9;  // cell1..cell9
      std::string name = "cells/cell" + std::to_string(std::clamp(layers, 1, 9)) + ".svg";
      // Cell x + 1 computes its left edge from the same value as this right edge, so both round
      // alike and the tiles touch at any cs.
      int x0 = (int)std::lround(cx(x - 0.5)), x1 = (int)std::lround(cx(x + 0.5));
      int y0 = (int)std::lround(cy(y - 0.5)), y1 = (int)std::lround(cy(y + 0.5));
      put(img, name, x0, y0, x1, y1);
    }

  auto off = readOffsets();
  auto place = [&](const std::string& name, int x, int y) {
    auto it = off.find(name);
    if (it == off.end()) {
      std::fprintf(stderr, "offsets.txt lacks %s\n", name.c_str());
      return;
    }
    const Piece& p = it->second;
    // With cs = 80, a piece with w = 0.2 and ox = -0.5 on column 0 spans 96..112, astride the
    // cell's left edge at 104.
    int x0 = (int)std::lround(cx(x + p.ox - p.w / 2)),
        x1 = (int)std::lround(cx(x + p.ox + p.w / 2));
    int y0 = (int)std::lround(cy(y + p.oy - p.h / 2)),
        y1 = (int)std::lround(cy(y + p.oy + p.h / 2));
    put(img, "frame/" + name + ".svg", x0, y0, x1, y1);
  };
  // edges
  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BH; ++y) {
      if (!cell[x][y]) continue;
      if (!isCell(x - 1, y)) place("edge_left", x, y);
      if (!isCell(x + 1, y)) place("edge_right", x, y);
      if (!isCell(x, y - 1)) place("edge_top", x, y);
      if (!isCell(x, y + 1)) place("edge_bottom", x, y);
    }
  // outer corners
  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BH; ++y) {
      if (!cell[x][y]) continue;
      if (!isCell(x - 1, y) && !isCell(x, y - 1)) place("corner_out_tl", x, y);
      if (!isCell(x + 1, y) && !isCell(x, y - 1)) place("corner_out_tr", x, y);
      if (!isCell(x - 1, y) && !isCell(x, y + 1)) place("corner_out_bl", x, y);
      if (!isCell(x + 1, y) && !isCell(x, y + 1)) place("corner_out_br", x, y);
    }
  // inner corners around holes (hole at (x,y))
  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BH; ++y) {
      if (cell[x][y]) continue;
      // The piece is placed on the top-left cell of the 2x2 block around the corner, not on the
      // hole, so its offsets count from there. For the hole (3,4) the four calls use (2,3), (2,4),
      // (3,3) and (3,4).
      if (isCell(x - 1, y) && isCell(x, y - 1)) place("corner_in_6", x - 1, y - 1);
      if (isCell(x - 1, y) && isCell(x, y + 1)) place("corner_in_4", x - 1, y);
      if (isCell(x + 1, y) && isCell(x, y - 1)) place("corner_in_7", x, y - 1);
      if (isCell(x + 1, y) && isCell(x, y + 1)) place("corner_in_5", x, y);
    }

  // jewels
  const char* jew[] = {"jewel0", "jewel1", "jewel2", "jewel3", "jewel4", "jewel5", "jewel6"};
  for (int x = 0; x < BW; ++x)
    for (int y = 0; y < BH; ++y) {
      if (!cell[x][y]) continue;
      // The remainder keeps k within the seven names. Being a fixed formula, it gives the same
      // board on each run: (2,1) gives (6 + 5 + 2) % 7 = 6.
      int k = (x * 3 + y * 5 + (x * y) % 4) % 7;
      std::string j = std::string("jewels/") + jew[k] + ".svg";
      if (x == 1 && y == 1) j = "jewels/jewel_multi.svg";
      if (x == 5 && y == 2) j = "jewels/star.svg";
      double px = cx(x), py = cy(y);
      // Glows go under their own jewel and are wider than a cell. The spill covers neighbours
      // already drawn and is covered by those still to come, in column order.
      if (x == 2 && y == 2) putF(img, "jewels/hint_glow.svg", px, py, cs * 1.3, cs * 1.3);
      if (x == 4 && y == 1) putF(img, "effects/glow.svg", px, py, cs * 1.4, cs * 1.4);
      putF(img, j, px, py, cs, cs);
      // Marks, locks and the selector come after the jewel so that they lie on top of it.
      if (x == 4 && y == 1) putF(img, "effects/bomb_mark.svg", px, py, cs, cs);
      if (x == 0 && y == 3) putF(img, "effects/thunder_mark.svg", px, py, cs, cs);
      if (x == 6 && y == 5) putF(img, "effects/clock.svg", px, py, cs, cs);
      if (x == 2 && y == 4) putF(img, "cells/lock.svg", px, py, cs, cs);
      if (x == 4 && y == 4) putF(img, "cells/ice.svg", px, py, cs, cs);
      if (x == 1 && y == 7) putF(img, "cells/silent.svg", px, py, cs, cs);
      if (x == 3 && y == 2) putF(img, "jewels/selector.svg", px, py, cs, cs);
    }
  // an effect row sweeping across row 0 and a bolt, for scale
  putF(img, "effects/arrow.svg", cx(2.5), cy(-1.6), 8 * cs * 0.7, cs * 0.7);
  // These sit below the board, whose last row ends at 8.5. The lowest reach 11.35, which is 14.85
  // cells down a picture 16 cells high.
  putF(img, "effects/bolt.svg", cx(1), cy(9.9), 2 * cs, 0.5 * cs);
  putF(img, "effects/explosion.svg", cx(4), cy(10.6), 1.5 * cs, 1.5 * cs);
  putF(img, "effects/star_win.svg", cx(5.8), cy(10.6), 1.5 * cs, 1.5 * cs);
  putF(img, "effects/crash.svg", cx(2.3), cy(10.6), cs, cs);

  return img;
}

// The surface stays with the caller, which still has to free it.
static void save(SDL_Surface* s, const std::string& png) {
  IMG_SavePNG(s, png.c_str());
  std::printf("wrote %s\n", png.c_str());
}

// Close-ups (cell = 200 px) of every place where frame pieces meet.
static void zoomSheet(const std::string& png) {
  const int cs = 200;
  SDL_Surface* big = mockBoard(cs);
  // Repeats mockBoard's origin and must change with it. mockBoard cuts W to a whole number; the
  // two agree here because 200 * 9.6 is 1920, giving ox = 360.
  const double W = cs * 9.6, ox = (W - 7 * cs) / 2.0 + cs / 2.0, oy = cs * 3.5;
  // grid points (between cells) to look at
  const double at[][2] = {{2.5, 3.5}, {3.5, 3.5},   {2.5, 4.5},  {3.5, 4.5},
                          {5.5, 0.5}, {6.5, 0.5},   {-0.5, 5.5}, {0.5, 5.5},
                          {0.5, 6.5}, {-0.5, -0.5}, {6.5, 8.5},  {5.5, -0.5}};
  // A 120 px crop shows 0.3 of a cell on each side of the point. Twelve crops in four columns make
  // three rows.
  const int crop = 120, cols = 4, n = sizeof(at) / sizeof(at[0]), scale = 2;
  SDL_Surface* z = SDL_CreateRGBSurfaceWithFormat(0, cols * (crop * scale + 8),
                                                  ((n + cols - 1) / cols) * (crop * scale + 8), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  fill(z, 0, 0, z->w, z->h, 0xFF000000);
  for (int i = 0; i < n; ++i) {
    // Point (2.5, 3.5) lies at pixel (860, 1400), so the crop starts at (800, 1340).
    SDL_Rect src{(int)std::lround(ox + at[i][0] * cs) - crop / 2,
                 (int)std::lround(oy + at[i][1] * cs) - crop / 2, crop, crop};
    SDL_Rect dst{(i % cols) * (crop * scale + 8) + 4, (i / cols) * (crop * scale + 8) + 4,
                 crop * scale, crop * scale};
    // Copies the pixels as they are instead of blending them with the black sheet.
    SDL_SetSurfaceBlendMode(big, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(big, &src, z, &dst);
  }
  save(z, png);
  SDL_FreeSurface(z);
  SDL_FreeSurface(big);
}

int main(int argc, char** argv) {
  // Both defaults can be replaced by position, so giving an output folder means giving the art
  // folder first. A relative path counts from the working directory.
  g_art = argc > 1 ? argv[1] : "assets/art";
  std::string out = argc > 2 ? argv[2] : "/tmp/pelmora_preview";
  fs::create_directories(out);
  // No subsystem is asked for, since surfaces in memory need no display.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  contactSheet(out);
  // The same board at two cell sizes shows whether the art still reads when small. Each surface is
  // freed before the next is made.
  for (auto [cs, name] : {std::pair{80, "mock_board.png"}, std::pair{44, "mock_board_small.png"}}) {
    SDL_Surface* s = mockBoard(cs);
    save(s, out + "/" + name);
    SDL_FreeSurface(s);
  }
  zoomSheet(out + "/frame_closeups.png");
  IMG_Quit();
  SDL_Quit();
  return 0;
}

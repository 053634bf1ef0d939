/*
 * FreeType modules for the browser build: TrueType outlines only (the game
 * draws DejaVu TTF text through SDL2_ttf).  scripts/web-deps puts this file in
 * place of include/freetype/config/ftmodule.h before building; the other
 * drivers are still compiled into libfreetype.a, but nothing refers to them,
 * so the linker leaves them out of the game.
 *
 *   autofit   hinting for fonts without instructions and for light hinting
 *   truetype  TrueType glyph loading and bytecode hinting
 *   psnames   glyph names and Unicode maps for fonts that need them
 *   sfnt      the SFNT tables (cmap, hmtx, ...)
 *   smooth    anti-aliased rendering (TTF_Render*_Shaded/_Blended)
 *   raster    monochrome rendering (TTF_Render*_Solid)
 */

FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )

/* EOF */

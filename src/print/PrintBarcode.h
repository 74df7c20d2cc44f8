#pragma once

#include "platform/report/EstilosImpresion.h"

#include <QString>

#include <vector>

class QPainter;

enum class TBarCodeType {
    Code39,
    Interleaved2Of5,
    Code128,
    PostNet,
    PostnetZip,
    PostNetZipPlus4,
    Postnet11,
    EAN,
    EAN8,
    EAN13,
    ITF14,
    FIMA,
    FIMB,
    FIMC,
    EAN128
};

// The print engine's painter of linear barcodes. It holds a text and a symbology and draws
// the symbol in whole device pixels on any painter, at the resolution it is told.
class TPrintBarcode
{
public:
    TPrintBarcode() = default;

    QString Text() const { return FText; }
    void SetText(const QString& text);
    TBarCodeType BarCodeType() const { return FBarCodeType; }
    void SetBarCodeType(TBarCodeType type);
    double Magnification() const { return FMagnification; }
    void SetMagnification(double value);
    // The text of a bound field: EAN-13 and ITF-14 texts are filled with "0" in front to 12
    // characters, EAN-8 texts to 7.
    void SetTextFromField(const QString& text);

    // The control's bounds in inches of its own canvas (ResolucionPantalla pixels per inch);
    // the getters round to three decimals.
    double HeightInInches() const;
    void SetHeightInInches(double value);
    double WidthInInches() const;
    void SetWidthInInches(double value);
    double TopInInches() const;
    void SetTopInInches(double value);
    double LeftInInches() const;
    void SetLeftInInches(double value);

    bool ClearZone = true;
    bool AutoPosition = false;
    bool AutoSizing = true;
    TColor BarColor = clBlack;
    TColor Color = clWhite;
    // The control's bounds in screen pixels (or device pixels when not scaled).
    int Left = 0;
    int Top = 0;
    int Width = 100;
    int Height = 50;
    // Pixels per millimetre of the target, used only for the UPC-A digit layout.
    double DensidadX = 0;
    double DensidadY = 0;
    int ResolucionPantalla = 96;

    // Draws the symbol. OwnCanvas: the painter is the control's own surface (origin 0,0 and a
    // too-small mark when the text does not fit). UsePixelsPerInchX below 5 means the screen's;
    // PixelsPerInchY 0 means the same as the horizontal one.
    void DrawBarCode(QPainter& canvas, int UsePixelsPerInchX, bool OwnCanvas = false,
                     int PixelsPerInchY = 0);

    // The codewords of a Code 128 symbol: start, FNC1 for GS1-128, data and check.
    static std::vector<int> CodewordsCode128(const QString& text, bool ean128);
    // The EAN text with its check digit (12 or 7 digits get one appended).
    static QString TextoEANConControl(const QString& text);

private:
    struct TContexto;
    void Elemento(TContexto& c, int ancho, bool barra, int alto = -1, int y = -1) const;
    void MarcaPequena(TContexto& c) const;
    void DibujarCode39(TContexto& c) const;
    void DibujarInterleaved(TContexto& c) const;
    void DibujarCode128(TContexto& c);
    void DibujarEAN(TContexto& c);

    QString FText = QStringLiteral("1234");
    TBarCodeType FBarCodeType = TBarCodeType::Interleaved2Of5;
    double FMagnification = 1.0;
};

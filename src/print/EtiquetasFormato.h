#pragma once

#include "platform/report/EstilosImpresion.h"

#include <QString>

class TPdfVectorialWriter;

// The font the engine is drawing with (printer canvas, or page bitmap in preview and PDF runs).
struct TFuenteActual {
    QString Nombre = QStringLiteral("Arial");
    int Tamano = 10;
    TColor Color = clBlack;
    TFontStyles Estilo = 0;
};

// Colour and style words of print formats (the colour words themselves: ColorDeNombre of the
// shared routines).
TColor ColorDeTextoImpreso(const QString& texto);
TFontStyles EstiloPorNombre(const QString& nombre);

// What the tags at the head of a text ask for.
struct TEtiquetasTexto {
    QString Texto;           // the text after the tags, with the skipped blanks in front
    QString Prefijo;         // the tags found, blanks removed
    bool SinFormato = false; // "</>" was seen
    bool CambiaFuente = false;
};
TEtiquetasTexto LeerEtiquetas(const QString& texto);

// Both apply the tags to the current font (and to the PDF writer's font when one is given).
QString AplicarEtiquetasFormato(const QString& texto, TFuenteActual& fuente,
                                TPdfVectorialWriter* pdf = nullptr);
bool EtiquetasLineaMemo(const QString& linea, QString& prefijo, TFuenteActual& fuente,
                        TPdfVectorialWriter* pdf = nullptr);

QString TextoSinAcentos(const QString& texto);
QString RepetirCaracter(QChar caracter, int veces);
QString CopiarTexto(const QString& texto);
int NumeroGrupoAnalisis(const QString& nombre);

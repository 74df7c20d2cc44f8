#pragma once

#include "platform/report/EstilosImpresion.h"

#include <QString>
#include <QStringList>

class TDataSet;
class TModuloDatos;
class TPdfVectorialWriter;
class TTablasEnlazadas;

// The font the engine is drawing with (printer canvas, or page bitmap in preview and PDF runs).
struct TFuenteActual {
    QString Nombre = QStringLiteral("Arial");
    int Tamano = 10;
    TColor Color = clBlack;
    TFontStyles Estilo = 0;
};

// Style words of print formats. Colour words are read by the shared ColorDeTexto with
// TLecturaColor::Numero (a name, else the platform's colour number, else black).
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
// "GrupoAnalisis" and two digits: the name of an analysis group of a format.
bool EsNombreGrupoAnalisis(const QString& nombre);

// The analysis groups of the dataset's current record for the group `nombre` declared in the
// format ("GrupoAnalisisNN;table,category,key field" lines); "" when the format does not
// declare it or anything fails.
QString ValorGrupoAnalisis(const QString& nombre, const TDataSet* dataset,
                           const QStringList& listaGruposAnalisis, TModuloDatos& modulo);
// The text of a field of a linked table ("table.field" or "table.link.field"), read from the
// pooled table positioned on the row linked to the dataset's current row; "" when there is no
// such row or anything fails.
QString ValorTablaEnlazada(const QString& referencia, const TDataSet* dataset,
                           TTablasEnlazadas& tablas);

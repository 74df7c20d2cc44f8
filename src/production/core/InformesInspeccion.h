#pragma once
// The document link of an inspection report (INSPECC.NumeroDocumento), read once into its
// kind and parts: "OF:" order "/" sequence, "OT:" work order, "UI:"/"UE:"/"UC:" work order "/"
// unit, "PP:" purchase order "/" line, receipt "/" line, or a receipt alone. The kind is the
// first prefix found anywhere in the text, in that order; a text of none is a receipt's.

#include <QDateTime>
#include <QString>
#include <QVariant>

struct TEnlaceInspeccion {
    enum class TTipo { OF, OT, UI, UE, UC, PP, Recepcion };
    TTipo Tipo = TTipo::Recepcion;
    QString Texto;
    // The order, work order, purchase order or receipt.
    QString Documento;
    // The operation sequence, unit or line; empty for a work order and a whole receipt.
    QString Linea;

    static TEnlaceInspeccion Leer(const QString& Texto);
    bool EsUnidad() const { return Tipo == TTipo::UI || Tipo == TTipo::UE || Tipo == TTipo::UC; }
    // The table of a unit's kind (UDADINT, UDADEXT, UDADCOM); empty for other kinds.
    QString TablaUnidad() const;
};

// The keywords of a generation mode ("Generar", "Cumplimentar", "Cumplimentar por Frecuencia",
// "Opcional"), tested as substrings, case-sensitive.
struct TModoInspeccion {
    bool Generar = false, Cumplimentar = false, PorFrecuencia = false, Opcional = false;
    static TModoInspeccion Leer(const QString& Modo);
};

// An inspection report as its posting reads it.
struct TInformeInspeccionLeido {
    int Numero = 0;
    QString Documento;
    int Operario = 0;
    QString Grado;
    QDateTime Fecha;
    QVariant Cantidad, Defectuosas, Recuperable;
    QString PiezasContables;
    QVariant Tiempo, Importe;
};

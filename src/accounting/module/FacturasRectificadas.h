#pragma once
// The references of a rectified-invoice list as typed values. A list holds references
// separated by ","; a reference is "exercise/number", a number alone, or (received book) the
// supplier's own invoice number, and in intra-community documents it is followed by the amount
// to rectify in round brackets ("2024/15(100),2024/16(50,25)"). The parts are read here once and
// bound as values: a reference never reaches SQL as text.

#include <QList>
#include <QString>

struct TReferenciaRectificada {
    QString Clave;               // the reference without its amount, trimmed
    QString Importe;             // the text in brackets, "" when none
    bool ConImporte = false;
    bool ConEjercicio = false;   // written "exercise/number"
    bool EjercicioValido = false; // the exercise part is an integer (or there is none)
    bool NumeroValido = false;   // the number part is an integer
    int Ejercicio = 0;           // the written exercise, or the default one
    int Numero = 0;
    // Exercise and number both read.
    bool Valida() const { return EjercicioValido && NumeroValido; }
};

// A text an integer of at most nine digits, optionally signed, spaces around allowed.
bool EsEnteroReferencia(const QString& Texto, int* Valor = nullptr);
// One reference; a number alone takes EjercicioDefecto.
TReferenciaRectificada LeerReferenciaRectificada(const QString& Elemento, int EjercicioDefecto = 0);
// The references of a list, split at the commas outside brackets, empty elements left out.
QList<TReferenciaRectificada> LeerListaRectificadas(const QString& Lista, int EjercicioDefecto = 0);
// "0", empty and null mean that a document rectifies nothing.
bool RectificaAlgo(const QString& Lista);

#pragma once
// The reading of NexMart order files against a message template, without the database: the
// records of the file (lines cut at "'", what comes before the first letter or digit dropped,
// fields split at ";") and the walk of the template's "[CABECERA]" and "[LINEAS]" keys
// (Campo=<record kind>.<field position from 1>) over them. The walk gives the messages met,
// each with its positions: one a position group (from a "POS" record to the next "POS" or
// "FOT" line or the end of the file), with the values of all its records.

#include "edi/messages/LecturaMensajesEDI.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The lines of a NexMart template: "[SISTEMA]", "[CABECERA]", "[LINEAS]" and "[PIE]" set the
// section, every other "Campo=Posición" line belongs to the last one.
QList<TLineaPlantillaEDI> LeerPlantillaNexMart(const QString& Instrucciones);

// The records of one file line.
QStringList RegistrosNexMart(const QString& Linea);

struct TPosicionNexMart {
    QString FechaMensaje, FormatoMensaje, PuntoDescarga, SuPedido; // the message's, when written
    QString CodigoArticulo, CodigoAlternativo, CodigoEAN, DescripcionAmpliada;
    double Cantidad = 0, Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0;
    QDateTime FechaEntrega;
};

struct TMensajeNexMart {
    QString Numero;
    QList<TPosicionNexMart> Posiciones;
};

struct TLecturaNexMart {
    QList<TMensajeNexMart> Mensajes;
    // What the preview shows: every number and date in order (dates as dd/mm/yyyy), the last
    // format and supplier code, and the unloading point (the central one when the first is
    // empty).
    QStringList NumerosMensaje, FechasMensaje;
    QString FormatoMensaje, SuProveedor, PuntoDescarga;
};

TLecturaNexMart RecorrerNexMart(const QStringList& LineasFichero, const QList<TLineaPlantillaEDI>& Plantilla);

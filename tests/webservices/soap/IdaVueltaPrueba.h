#pragma once
// What every generated round-trip test shares: a filled record written as its element, read
// back and written again, through a client whose peer-given namespace slots hold test values.
// The generated test only fills the records (each optional member set, two items in every
// array) and names them.

#include "platform/net/soap/ClienteSoap.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// A client whose slots `ranuras` of `modulo` (the namespaces its peer gives) hold
// "urn:idavuelta:<slot>".
inline std::shared_ptr<soap::TClienteSoap> ClienteIdaVuelta(const char* modulo,
                                                          std::initializer_list<const char*> ranuras)
{
    auto cliente = std::make_shared<soap::TClienteSoap>();
    for (const char* r : ranuras)
        cliente->EspaciosNombres.insert(QLatin1String(modulo) + QLatin1Char('.') + QLatin1String(r),
                                        QStringLiteral("urn:idavuelta:") + QLatin1String(r));
    return cliente;
}

// The record as the body of an envelope: its element under its XML name in its namespace.
template <class T> QByteArray EscritoIdaVuelta(const T& r, const soap::TClienteSoap& cliente)
{
    soap::TEscritor e([&](const QString& s) { return cliente.Espacio(s); }, false);
    e.AbrirCuerpo();
    e.Abrir(*T::kEspacio ? e.Espacio(QLatin1String(T::kEspacio)) : QString(), QLatin1String(T::kNombreXml));
    EscribirContenido(e, r);
    e.Cerrar();
    return e.Documento();
}

// `rellenar` fills a record; what it wrote reads back into a record that writes the same text.
template <class T> void ComprobarIdaVuelta(void (*rellenar)(T&), const soap::TClienteSoap& cliente)
{
    T r;
    rellenar(r);
    const QByteArray escrito = EscritoIdaVuelta(r, cliente);
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(escrito, 0);
    T leido;
    LeerContenido(doc.Raiz().Hijo("Body").Hijo(T::kNombreXml), leido);
    EXPECT_EQ(EscritoIdaVuelta(leido, cliente), escrito) << T::kNombreXml;
}

#pragma once
// Tickets over real databases (SQLite and PostgreSQL): the delivery-note services' tables and
// scripted hooks, the point-of-sale tables, a logged-in user, and the customer's price of
// article "A" (4 with a 10 % discount for 1 to 100 units).
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "platform/base/MessageSink.h"

#include <QDateTime>

class TicketsTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPUNT", "CAJAARTI", "EFECTIVO", "FPAGO", "ENTIDAD"})
            Tabla(QString::fromLatin1(t));
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
    }
    void TearDown() override
    {
        CodigoUsuarioActivo.clear();
        AlbaranesTest::TearDown();
    }
    void PrecioCliente()
    {
        const QVariant desde = QDateTime(QDate(2000, 1, 1), QTime(0, 0)), hasta = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta) VALUES (1, 'A', 9)");
        Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, DesdeCantidad, "
                 "HastaCantidad, PrecioVenta, DtoLinea1) VALUES (1, 'A', 1, ?, ?, 1, 100, 4, 10)",
                 {desde, hasta});
    }
    void CajaDeSeis()
    {
        Ejecutar("INSERT INTO CAJAARTI (Codigo, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad) VALUES "
                 "('CAJA6', 'A', 'Caja de seis', 'Seis unidades', 6)");
    }
    QStringList Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos;
    }
};

<?xml version="1.0" encoding="UTF-8"?>
<!--
  Tarvelo: a sales delivery note ("Albaran", the program's exchange text) as a UBL 2.0
  DespatchAdvice. What UBL has no place for in a despatch advice (prices, discounts, the totals)
  travels in one extension of the namespace urn:tarvelo:ubl:importes:1 and, for each line, as
  item properties; docs/edi-ubl.md lists every field. The stylesheet reads only its input.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="urn:oasis:names:specification:ubl:schema:xsd:DespatchAdvice-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
    xmlns:ext="urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2"
    xmlns:tv="urn:tarvelo:ubl:importes:1"
    exclude-result-prefixes="">

  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:strip-space elements="*"/>

  <!-- An element only when the value is not empty. -->
  <xsl:template name="opcional">
    <xsl:param name="nombre"/>
    <xsl:param name="valor"/>
    <xsl:if test="normalize-space($valor) != ''">
      <xsl:element name="{$nombre}"
          namespace="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
        <xsl:value-of select="$valor"/>
      </xsl:element>
    </xsl:if>
  </xsl:template>

  <!-- An address, written only when it holds something; the code only for a delivery point. -->
  <xsl:template name="direccion">
    <xsl:param name="elemento"/>
    <xsl:param name="d"/>
    <xsl:param name="id"/>
    <xsl:if test="normalize-space(concat($id, $d/Direccion, $d/Poblacion, $d/CodigoPostal,
                  $d/Provincia, $d/CodigoProvincia, $d/Pais)) != ''">
    <xsl:element name="{$elemento}"
        namespace="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2">
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:ID'"/>
        <xsl:with-param name="valor" select="$id"/>
      </xsl:call-template>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:StreetName'"/>
        <xsl:with-param name="valor" select="$d/Direccion"/>
      </xsl:call-template>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:CityName'"/>
        <xsl:with-param name="valor" select="$d/Poblacion"/>
      </xsl:call-template>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:PostalZone'"/>
        <xsl:with-param name="valor" select="$d/CodigoPostal"/>
      </xsl:call-template>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:CountrySubentity'"/>
        <xsl:with-param name="valor" select="$d/Provincia"/>
      </xsl:call-template>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:CountrySubentityCode'"/>
        <xsl:with-param name="valor" select="$d/CodigoProvincia"/>
      </xsl:call-template>
      <xsl:if test="normalize-space($d/Pais) != ''">
        <cac:Country><cbc:Name><xsl:value-of select="$d/Pais"/></cbc:Name></cac:Country>
      </xsl:if>
    </xsl:element>
    </xsl:if>
  </xsl:template>

  <xsl:template name="parte">
    <xsl:param name="p"/>
    <xsl:param name="nombre"/>
    <cac:Party>
      <xsl:if test="normalize-space($nombre) != ''">
        <cac:PartyName><cbc:Name><xsl:value-of select="$nombre"/></cbc:Name></cac:PartyName>
      </xsl:if>
      <xsl:call-template name="direccion">
        <xsl:with-param name="elemento" select="'cac:PostalAddress'"/>
        <xsl:with-param name="d" select="$p"/>
      </xsl:call-template>
      <cac:PartyTaxScheme>
        <cbc:CompanyID><xsl:value-of select="$p/CIF"/></cbc:CompanyID>
        <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
      </cac:PartyTaxScheme>
      <xsl:if test="normalize-space(concat($p/PersonaContacto, $p/Telefono, $p/Fax)) != ''">
        <cac:Contact>
          <xsl:call-template name="opcional">
            <xsl:with-param name="nombre" select="'cbc:Name'"/>
            <xsl:with-param name="valor" select="$p/PersonaContacto"/>
          </xsl:call-template>
          <xsl:call-template name="opcional">
            <xsl:with-param name="nombre" select="'cbc:Telephone'"/>
            <xsl:with-param name="valor" select="$p/Telefono"/>
          </xsl:call-template>
          <xsl:call-template name="opcional">
            <xsl:with-param name="nombre" select="'cbc:Telefax'"/>
            <xsl:with-param name="valor" select="$p/Fax"/>
          </xsl:call-template>
        </cac:Contact>
      </xsl:if>
    </cac:Party>
  </xsl:template>

  <!-- The amounts of the header, copied into the extension's namespace. -->
  <xsl:template match="*" mode="importes">
    <xsl:element name="tv:{local-name()}" namespace="urn:tarvelo:ubl:importes:1">
      <xsl:copy-of select="@*"/>
      <xsl:apply-templates mode="importes"/>
    </xsl:element>
  </xsl:template>

  <xsl:template name="propiedad">
    <xsl:param name="nombre"/>
    <xsl:param name="valor"/>
    <xsl:if test="normalize-space($valor) != ''">
      <cac:AdditionalItemProperty>
        <cbc:Name><xsl:value-of select="$nombre"/></cbc:Name>
        <cbc:Value><xsl:value-of select="$valor"/></cbc:Value>
      </cac:AdditionalItemProperty>
    </xsl:if>
  </xsl:template>

  <xsl:template match="/Albaran">
    <DespatchAdvice>
      <ext:UBLExtensions>
        <ext:UBLExtension>
          <cbc:ID>tarvelo-importes</cbc:ID>
          <ext:ExtensionContent>
            <tv:Importes>
              <xsl:apply-templates select="Anticipo | Descuentos | Recargos | Cambio | TotalImpuestos | Total"
                  mode="importes"/>
            </tv:Importes>
          </ext:ExtensionContent>
        </ext:UBLExtension>
      </ext:UBLExtensions>
      <cbc:UBLVersionID>2.0</cbc:UBLVersionID>
      <cbc:ID><xsl:value-of select="NumeroAlbaran"/></cbc:ID>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:UUID'"/>
        <xsl:with-param name="valor" select="UUID"/>
      </xsl:call-template>
      <cbc:IssueDate><xsl:value-of select="Fecha"/></cbc:IssueDate>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:IssueTime'"/>
        <xsl:with-param name="valor" select="Hora"/>
      </xsl:call-template>
      <xsl:call-template name="opcional">
        <xsl:with-param name="nombre" select="'cbc:Note'"/>
        <xsl:with-param name="valor" select="Observaciones"/>
      </xsl:call-template>
      <cbc:LineCountNumeric><xsl:value-of select="count(Lineas/Linea)"/></cbc:LineCountNumeric>
      <cac:DespatchSupplierParty>
        <xsl:call-template name="opcional">
          <xsl:with-param name="nombre" select="'cbc:CustomerAssignedAccountID'"/>
          <xsl:with-param name="valor" select="Emisor/CodigoAlternativo"/>
        </xsl:call-template>
        <xsl:call-template name="parte">
          <xsl:with-param name="p" select="Emisor"/>
          <xsl:with-param name="nombre" select="Emisor/RazonSocial"/>
        </xsl:call-template>
      </cac:DespatchSupplierParty>
      <cac:DeliveryCustomerParty>
        <xsl:call-template name="opcional">
          <xsl:with-param name="nombre" select="'cbc:SupplierAssignedAccountID'"/>
          <xsl:with-param name="valor" select="Receptor/Codigo"/>
        </xsl:call-template>
        <xsl:call-template name="parte">
          <xsl:with-param name="p" select="Receptor"/>
          <xsl:with-param name="nombre" select="Receptor/RazonSocial"/>
        </xsl:call-template>
      </cac:DeliveryCustomerParty>
      <xsl:if test="normalize-space(concat(Entrega/Codigo, Entrega/Nombre, Entrega/Direccion)) != ''">
        <cac:Shipment>
          <cbc:ID>1</cbc:ID>
          <cac:Consignment><cbc:ID>1</cbc:ID></cac:Consignment>
          <cac:Delivery>
            <xsl:call-template name="direccion">
              <xsl:with-param name="elemento" select="'cac:DeliveryAddress'"/>
              <xsl:with-param name="d" select="Entrega"/>
              <xsl:with-param name="id" select="Entrega/Codigo"/>
            </xsl:call-template>
            <xsl:if test="normalize-space(Entrega/Nombre) != ''">
              <cac:DeliveryParty>
                <cac:PartyName><cbc:Name><xsl:value-of select="Entrega/Nombre"/></cbc:Name></cac:PartyName>
                <xsl:if test="normalize-space(Entrega/CIF) != ''">
                  <cac:PartyTaxScheme>
                    <cbc:CompanyID><xsl:value-of select="Entrega/CIF"/></cbc:CompanyID>
                    <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
                  </cac:PartyTaxScheme>
                </xsl:if>
              </cac:DeliveryParty>
            </xsl:if>
          </cac:Delivery>
        </cac:Shipment>
      </xsl:if>
      <xsl:apply-templates select="Lineas/Linea"/>
    </DespatchAdvice>
  </xsl:template>

  <xsl:template match="Linea">
    <cac:DespatchLine>
      <cbc:ID><xsl:value-of select="ID"/></cbc:ID>
      <cbc:DeliveredQuantity><xsl:value-of select="Cantidad"/></cbc:DeliveredQuantity>
      <xsl:if test="normalize-space(NumeroPedido) != ''">
        <cac:OrderLineReference>
          <cbc:LineID><xsl:value-of select="SuLineaPedido"/></cbc:LineID>
          <xsl:call-template name="opcional">
            <xsl:with-param name="nombre" select="'cbc:SalesOrderLineID'"/>
            <xsl:with-param name="valor" select="LineaPedido"/>
          </xsl:call-template>
          <cac:OrderReference>
            <cbc:ID><xsl:value-of select="SuPedido"/></cbc:ID>
            <cbc:SalesOrderID><xsl:value-of select="NumeroPedido"/></cbc:SalesOrderID>
            <xsl:call-template name="opcional">
              <xsl:with-param name="nombre" select="'cbc:IssueDate'"/>
              <xsl:with-param name="valor" select="FechaPedido"/>
            </xsl:call-template>
          </cac:OrderReference>
        </cac:OrderLineReference>
      </xsl:if>
      <cac:Item>
        <xsl:call-template name="opcional">
          <xsl:with-param name="nombre" select="'cbc:Description'"/>
          <xsl:with-param name="valor" select="Articulo/Descripcion"/>
        </xsl:call-template>
        <xsl:call-template name="opcional">
          <xsl:with-param name="nombre" select="'cbc:AdditionalInformation'"/>
          <xsl:with-param name="valor" select="Articulo/DescripcionAmpliada"/>
        </xsl:call-template>
        <xsl:if test="normalize-space(Articulo/CodigoAlternativo) != ''">
          <cac:BuyersItemIdentification>
            <cbc:ID><xsl:value-of select="Articulo/CodigoAlternativo"/></cbc:ID>
          </cac:BuyersItemIdentification>
        </xsl:if>
        <xsl:if test="normalize-space(Articulo/Codigo) != ''">
          <cac:SellersItemIdentification>
            <cbc:ID><xsl:value-of select="Articulo/Codigo"/></cbc:ID>
          </cac:SellersItemIdentification>
        </xsl:if>
        <xsl:for-each select="Impuestos/Impuesto">
          <cac:ClassifiedTaxCategory>
            <cbc:Percent><xsl:value-of select="Porcentaje"/></cbc:Percent>
            <cac:TaxScheme><cbc:ID><xsl:value-of select="CodigoImpuesto"/></cbc:ID></cac:TaxScheme>
          </cac:ClassifiedTaxCategory>
        </xsl:for-each>
        <xsl:call-template name="propiedad">
          <xsl:with-param name="nombre" select="'Precio'"/>
          <xsl:with-param name="valor" select="Precio"/>
        </xsl:call-template>
        <xsl:call-template name="propiedad">
          <xsl:with-param name="nombre" select="'Importe'"/>
          <xsl:with-param name="valor" select="Importe"/>
        </xsl:call-template>
        <xsl:for-each select="Descuentos/Descuento">
          <xsl:call-template name="propiedad">
            <xsl:with-param name="nombre" select="'Descuento'"/>
            <xsl:with-param name="valor" select="Porcentaje"/>
          </xsl:call-template>
        </xsl:for-each>
        <xsl:call-template name="propiedad">
          <xsl:with-param name="nombre" select="'NumeroBultos'"/>
          <xsl:with-param name="valor" select="Articulo/NumeroBultos"/>
        </xsl:call-template>
        <xsl:call-template name="propiedad">
          <xsl:with-param name="nombre" select="'Version'"/>
          <xsl:with-param name="valor" select="Articulo/Version"/>
        </xsl:call-template>
        <xsl:if test="normalize-space(Articulo/NumeroLote) != ''">
          <cac:ItemInstance>
            <xsl:choose>
              <xsl:when test="Articulo/NumeroLote/@EsSerie = 'True'">
                <cbc:SerialID><xsl:value-of select="Articulo/NumeroLote"/></cbc:SerialID>
              </xsl:when>
              <xsl:otherwise>
                <cac:LotIdentification>
                  <cbc:LotNumberID><xsl:value-of select="Articulo/NumeroLote"/></cbc:LotNumberID>
                  <xsl:call-template name="opcional">
                    <xsl:with-param name="nombre" select="'cbc:ExpiryDate'"/>
                    <xsl:with-param name="valor" select="substring(Articulo/FechaCaducidad, 1, 10)"/>
                  </xsl:call-template>
                </cac:LotIdentification>
              </xsl:otherwise>
            </xsl:choose>
          </cac:ItemInstance>
        </xsl:if>
      </cac:Item>
    </cac:DespatchLine>
  </xsl:template>
</xsl:stylesheet>
